#pragma once
// Statement module for updates: its functions build their statement as text and run
// it on the module's private query over the connection given by DefineConexao, and
// return the number of rows affected. Database failures reach the caller as ErroBanco;
// transactions are the caller's.

#include "dados/ModuloInstrucoes.h"

#include <string>

class TClsLExProduto;
class TclsLExInsumo;

class TAccessUpd : public TModuloInstrucoes<TAccessUpd> {};

namespace UpdAccessUsoGeral {
// The module's private query (null until DefineConexao); it keeps the last statement.
inline TConsulta* Consulta() {
    return TAccessUpd::Consulta();
}

// Each changes the row only while it still holds the values this window read (`...Lida`, `lido`;
// the key is the read row's): otherwise nothing is written and ErroConcorrencia says whether another
// clerk changed or deleted it (GravacaoConcorrente.h). Texts are compared trimmed, by the Jet rule
// of letters, a blank as null.
int AlteraEmpresa(const std::string& inscricao, const std::string& razaoLida, const std::string& razao,
                  TConexao* conexao = nullptr);
int AlteraUnidade(const std::string& codunid, const std::string& descunidLida, const std::string& descunid,
                  TConexao* conexao = nullptr);
// Every column of the product but its status.
int AlteraProduto(const TClsLExProduto& lido, const TClsLExProduto& novo, TConexao* conexao = nullptr);
// A blank optional value clears the stored one to null.
int AlteraInsumo(const TclsLExInsumo& lido, const TclsLExInsumo& novo, TConexao* conexao = nullptr);
} // namespace UpdAccessUsoGeral

// The windows call the module's functions unqualified.
using UpdAccessUsoGeral::AlteraEmpresa;
using UpdAccessUsoGeral::AlteraInsumo;
using UpdAccessUsoGeral::AlteraProduto;
using UpdAccessUsoGeral::AlteraUnidade;
