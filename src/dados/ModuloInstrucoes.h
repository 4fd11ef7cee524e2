#pragma once
// TModuloInstrucoes, what every statement module shares: the connection that DefineConexao hands
// the module, the module's private query bound to it, and how the module's statements run there.
// A module derives from it with its own class as the argument, which gives it a query of its own,
// so that a lookup never disturbs an open list and an update never disturbs a lookup. Every
// statement function of a module also takes a connection of the caller's (the last argument): the
// statement then runs there, on a query of the call's own, and the module's query is untouched, so
// that code working on two databases at once (a source and a target) passes each its connection.

#include "comum/Erros.h"
#include "dados/BancoDados.h"

#include <memory>
#include <string>

template <class TModulo> class TModuloInstrucoes {
public:
    // Binds the module to a connection; replaces the module's private query by a new one.
    void DefineConexao(TConexao* conexao) { consulta_ = std::make_unique<TConsulta>(conexao); }
    // The module's private query (null until DefineConexao); it keeps the last statement and result.
    static TConsulta* Consulta() { return consulta_.get(); }

    // Runs a statement, the previous result dropped, on the private query (ErroBanco before
    // DefineConexao) or, when a connection is given, on a query of the call's own there: opened
    // (rows read, handed to `ler`) or executed as a command (rows affected).
    template <class Leitura> static auto Abrir(const std::string& sql, TConexao* conexao, Leitura ler) {
        if (conexao) {
            TConsulta consulta(conexao);
            return ler(consulta.Abrir(sql));
        }
        return ler(Ligada().Abrir(sql));
    }
    static int Executar(const std::string& sql, TConexao* conexao) {
        return conexao ? TConsulta(conexao).ExecutarComando(sql) : Ligada().ExecutarComando(sql);
    }

    // The connection a statement of the module runs on: the caller's, or the module's own.
    static TConexao& ConexaoDe(TConexao* conexao) { return conexao ? *conexao : *Ligada().Conexao(); }

private:
    static TConsulta& Ligada() {
        if (!consulta_) {
            throw ErroBanco("O módulo de instruções não está ligado ao banco de dados.");
        }
        return *consulta_;
    }

    static inline std::unique_ptr<TConsulta> consulta_;
};
