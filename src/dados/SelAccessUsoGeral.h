#pragma once
// Statement module for lookups and checks: its functions build their statement as text and run
// it on the module's private query over the connection given by DefineConexao. Value queries
// give empty text when there is no row, next-code queries the largest code plus 1 (or 1), and
// existence queries whether any row answered. Database failures reach the caller as ErroBanco.

#include "dados/ModuloInstrucoes.h"

#include <string>

class TAccessSel : public TModuloInstrucoes<TAccessSel> {};

namespace SelAccessUsoGeral {
// The module's private query (null until DefineConexao); it keeps the last statement and result.
inline TConsulta* Consulta() {
    return TAccessSel::Consulta();
}

// Value queries.
std::string RazaoSocialEmpresa(const std::string& inscricao, TConexao* conexao = nullptr);
std::string DescricaoUnidade(const std::string& codunid, TConexao* conexao = nullptr);
std::string NomeProdutoXVM(const std::string& codProdVlt, TConexao* conexao = nullptr);
std::string DescricaoTipoProduto(const std::string& codProdVlt, const std::string& codTipo,
                                 TConexao* conexao = nullptr);
std::string DescricaoNCM(const std::string& ncm, TConexao* conexao = nullptr);
std::string DescricaoNCMProduto(const std::string& codProdVlt, const std::string& codTipo, const std::string& ncm,
                                TConexao* conexao = nullptr);
std::string DescricaoNCMItem(const std::string& codProdVlt, const std::string& ncm, TConexao* conexao = nullptr);
std::string DescricaoDetalheNCM(const std::string& ncm, const std::string& detalhe, TConexao* conexao = nullptr);
std::string UnidadeNCM(const std::string& ncm, TConexao* conexao = nullptr);
std::string UnidadeNCMProduto(const std::string& codProdVlt, const std::string& codTipo, const std::string& ncm,
                              TConexao* conexao = nullptr);
std::string UnidadeNCMItem(const std::string& codProdVlt, const std::string& ncm, TConexao* conexao = nullptr);

// Next-code queries. A caller that inserts a row under the code first holds the parent (the
// company, the product) for its transaction with TravarPai (GravacaoConcorrente.h), so that two
// clerks adding under one parent take turns.
int ProximoCodigoProduto(const std::string& inscricao, TConexao* conexao = nullptr);
int ProximoCodigoInsumo(const std::string& inscricao, const std::string& codProd, TConexao* conexao = nullptr);

// Existence queries.
bool ExisteProdutoLE(const std::string& inscricao, const std::string& codProdVlt, const std::string& codTipo,
                     const std::string& modelo, TConexao* conexao = nullptr);
bool ExisteInsumoLE(const std::string& inscricao, const std::string& codProd, const std::string& tipoIns,
                    const std::string& ncm, const std::string& detalhe, const std::string& especificacao,
                    TConexao* conexao = nullptr);
// The technical specification is compared only when it is not blank.
bool ExisteInsumoDescricao(const std::string& inscricao, const std::string& codProd, const std::string& tipoIns,
                           const std::string& ncm, const std::string& descricao, const std::string& especificacao,
                           TConexao* conexao = nullptr);
bool EmpresaTemProdutos(const std::string& inscricao, TConexao* conexao = nullptr);
bool EmpresaTemInsumos(const std::string& inscricao, TConexao* conexao = nullptr);
bool UnidadeEmProdutos(const std::string& codunid, TConexao* conexao = nullptr);
bool UnidadeEmInsumos(const std::string& codunid, TConexao* conexao = nullptr);
bool ExisteUnidade(const std::string& codunid, TConexao* conexao = nullptr);
bool ExisteNCM(const std::string& ncm, TConexao* conexao = nullptr);
bool ExisteNCMItem(const std::string& codProdVlt, const std::string& ncm, TConexao* conexao = nullptr);
bool ExisteDetalheItem(const std::string& codProdVlt, const std::string& ncm, const std::string& detalhe,
                       TConexao* conexao = nullptr);

// Counts.
// Listing products of the company, whether or not the reference tables still know them.
int QuantidadeProdutosEmpresa(const std::string& inscricao, TConexao* conexao = nullptr);
} // namespace SelAccessUsoGeral

// The windows call the module's functions unqualified.
using SelAccessUsoGeral::DescricaoDetalheNCM;
using SelAccessUsoGeral::DescricaoNCM;
using SelAccessUsoGeral::DescricaoNCMItem;
using SelAccessUsoGeral::DescricaoNCMProduto;
using SelAccessUsoGeral::DescricaoTipoProduto;
using SelAccessUsoGeral::DescricaoUnidade;
using SelAccessUsoGeral::EmpresaTemInsumos;
using SelAccessUsoGeral::EmpresaTemProdutos;
using SelAccessUsoGeral::ExisteDetalheItem;
using SelAccessUsoGeral::ExisteInsumoDescricao;
using SelAccessUsoGeral::ExisteInsumoLE;
using SelAccessUsoGeral::ExisteNCM;
using SelAccessUsoGeral::ExisteNCMItem;
using SelAccessUsoGeral::ExisteProdutoLE;
using SelAccessUsoGeral::ExisteUnidade;
using SelAccessUsoGeral::NomeProdutoXVM;
using SelAccessUsoGeral::ProximoCodigoInsumo;
using SelAccessUsoGeral::ProximoCodigoProduto;
using SelAccessUsoGeral::QuantidadeProdutosEmpresa;
using SelAccessUsoGeral::RazaoSocialEmpresa;
using SelAccessUsoGeral::UnidadeEmInsumos;
using SelAccessUsoGeral::UnidadeEmProdutos;
using SelAccessUsoGeral::UnidadeNCM;
using SelAccessUsoGeral::UnidadeNCMItem;
using SelAccessUsoGeral::UnidadeNCMProduto;
