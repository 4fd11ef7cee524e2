#include "dados/MigracaoBanco.h"

#include "comum/Erros.h"
#include "dados/BancoDados.h"
#include "dados/DialetoJet.h"
#include "dados/Esquema.h"
#include "dados/ManutencaoBanco.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

// What a table's rows add up to, whatever their order: the count and two sums of a 64-bit digest
// of each row (its cells' types and exact values). Two engines return the rows of a table in
// different orders; the same rows give the same figures.
struct Conteudo {
    int64_t linhas = 0;
    uint64_t soma = 0;
    uint64_t ouExclusivo = 0;

    void Somar(const std::vector<ValorBanco>& linha) {
        uint64_t h = 1469598103934665603ULL; // FNV-1a over the cells, each with its type
        auto bytes = [&h](const void* dados, size_t n) {
            const auto* p = static_cast<const unsigned char*>(dados);
            for (size_t i = 0; i < n; ++i) {
                h = (h ^ p[i]) * 1099511628211ULL;
            }
        };
        for (const ValorBanco& valor : linha) {
            const auto tipo = static_cast<unsigned char>(valor.index());
            bytes(&tipo, 1);
            if (const auto* i = std::get_if<int64_t>(&valor)) {
                bytes(i, sizeof *i);
            } else if (const auto* d = std::get_if<double>(&valor)) {
                bytes(d, sizeof *d);
            } else if (const auto* s = std::get_if<std::string>(&valor)) {
                const uint64_t tamanho = s->size();
                bytes(&tamanho, sizeof tamanho);
                bytes(s->data(), s->size());
            }
        }
        // A final mix, so that the sums of similar rows do not cancel out.
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        ++linhas;
        soma += h;
        ouExclusivo ^= h;
    }

    bool operator==(const Conteudo&) const = default;
};

std::string ListaColunas(const TabelaEsquema& tabela) {
    std::string lista;
    for (const auto& coluna : tabela.colunas) {
        lista += (lista.empty() ? "" : ", ") + coluna.nome;
    }
    return lista;
}

// Reads every row of the table through the engine, one at a time (a large listing is never held
// whole), giving each to `linha`.
template <typename Funcao> void LerTabela(TConexao& conexao, const TabelaEsquema& tabela, Funcao&& linha) {
    TMotorBanco& motor = conexao.Motor();
    const SQLTraduzido sql = TraduzirSQL("SELECT " + ListaColunas(tabela) + " FROM " + tabela.nome, motor.Saida());
    const auto comando = motor.Preparar(sql.texto);
    comando->Vincular(sql.parametros);
    std::vector<ValorBanco> valores;
    while (comando->Proxima(&valores)) {
        linha(valores);
    }
}

// The INSERT statements of a table on the destination, one per pattern of null cells and cell
// types (a value is bound with the type it was read with; a null is written as NULL).
class InsercaoTabela {
public:
    InsercaoTabela(TMotorBanco& motor, const TabelaEsquema& tabela) : motor_(motor), tabela_(tabela) {}

    void Inserir(const std::vector<ValorBanco>& linha) {
        std::string padrao(linha.size(), '0');
        std::vector<ParametroSQL> valores;
        for (size_t i = 0; i < linha.size(); ++i) {
            padrao[i] = static_cast<char>('0' + linha[i].index());
            std::visit(
                [&valores](const auto& v) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                        valores.emplace_back(v);
                    }
                },
                linha[i]);
        }
        auto& comando = comandos_[padrao];
        if (!comando) {
            comando = Preparar(linha);
        }
        comando->Vincular(valores);
        comando->Proxima(nullptr);
        comando->Reiniciar();
    }

private:
    std::unique_ptr<TComandoMotor> Preparar(const std::vector<ValorBanco>& linha) {
        std::string jet = "INSERT INTO " + tabela_.nome + " (" + ListaColunas(tabela_) + ") VALUES (";
        for (size_t i = 0; i < linha.size(); ++i) {
            jet += i ? ", " : "";
            switch (linha[i].index()) {
            case 0:
                jet += "NULL";
                break;
            case 1:
                jet += "0";
                break;
            case 2:
                jet += "0.5";
                break;
            default:
                jet += "'x'";
                break;
            }
        }
        jet += ")";
        return motor_.Preparar(TraduzirSQL(jet, motor_.Saida()).texto);
    }

    TMotorBanco& motor_;
    const TabelaEsquema& tabela_;
    std::map<std::string, std::unique_ptr<TComandoMotor>> comandos_;
};

int64_t ContarLinhas(TConexao& conexao, const std::string& tabela) {
    TConsulta consulta(&conexao);
    return consulta.Abrir("SELECT COUNT(*) AS n FROM " + tabela).Inteiro("n");
}

} // namespace

std::vector<TabelaMigrada> MigrarBanco(TConexao& origem, TConexao& destino) {
    ConferirBancoListagem(origem, origem.Arquivo());
    ConferirBancoListagem(destino, destino.Arquivo());
    for (const auto& tabela : TabelasEsquema()) {
        if (!tabela.referencia && ContarLinhas(destino, tabela.nome) > 0) {
            throw ErroGeral("O banco de destino já contém uma listagem (a tabela " + tabela.nome +
                            " tem linhas): a migração só grava num banco sem listagem. Nada foi alterado.");
        }
    }

    std::vector<TabelaMigrada> resumo;
    origem.IniciarLeitura();
    try {
        TTransacao transacao(destino);
        const auto& tabelas = TabelasEsquema();
        for (auto t = tabelas.rbegin(); t != tabelas.rend(); ++t) {
            if (t->referencia) {
                destino.Executar("DELETE FROM " + t->nome);
            }
        }
        for (const auto& tabela : tabelas) {
            Conteudo lido, gravado;
            {
                InsercaoTabela insercao(destino.Motor(), tabela);
                LerTabela(origem, tabela, [&](const std::vector<ValorBanco>& linha) {
                    lido.Somar(linha);
                    insercao.Inserir(linha);
                });
            }
            LerTabela(destino, tabela, [&](const std::vector<ValorBanco>& linha) { gravado.Somar(linha); });
            if (!(lido == gravado)) {
                throw ErroGeral("A cópia da tabela " + tabela.nome + " não confere com a origem (" +
                                std::to_string(lido.linhas) + " linha(s) lida(s), " + std::to_string(gravado.linhas) +
                                " no destino, ou valores diferentes). Nada foi " + "alterado no destino.");
            }
            resumo.push_back({tabela.nome, lido.linhas});
        }
        transacao.Confirmar();
    } catch (...) {
        origem.DesfazerTransacao();
        throw;
    }
    origem.DesfazerTransacao();
    return resumo;
}
