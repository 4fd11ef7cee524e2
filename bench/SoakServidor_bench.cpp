// Several clerks on one listing on a PostgreSQL server at once, for a while: ESCREVENTES processes
// (8 unless given) each with a connection of its own work for SEGUNDOS seconds (60 unless given, at
// most kOperacoes operations each) on one listing database of a server that the run starts on a
// Unix socket of its own. Each clerk, at random: adds products and inputs (the parent held, the next
// code taken), edits the shared products and their inputs from what it read a moment before (the
// save that refuses a row another clerk changed or deleted), deletes its own products and shared
// inputs, imports a small own-structure file into a new product of its own, and exports the shared
// products (only generating). Every committed change goes to the clerk's journal.
// Then the run checks the listing against the journals: each committed product, input and edit is
// there (the edits of each row form one chain from its first value, so none was lost), the deleted
// rows are gone, the counts of inputs add up, codes never repeat, no input lost its product, and the
// integrity check holds. Prints the operations done, the refusals by kind and the 50th and 99th
// percentile of the save time; the exit status is 1 when a check fails or a save failed otherwise.
//
// Usage: SoakServidor_bench [SEGUNDOS [ESCREVENTES]]

#include "ApoioBench.h"
#include "ApoioImportacao.h"
#include "apoio/RegistrosTeste.h"
#include "apoio/ServidorPostgres.h"
#include "comum/Erros.h"
#include "dados/DelAccessUsoGeral.h"
#include "dados/GravacaoConcorrente.h"
#include "dados/InfoGerais.h"
#include "dados/InsAccessUsoGeral.h"
#include "dados/ManutencaoBanco.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/UpdAccessUsoGeral.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace estrutura_propria;
using Relogio = std::chrono::steady_clock;

namespace {

constexpr int kCompartilhados = 6;   // products 1..6, which every clerk edits and adds inputs to
constexpr int kInsumosIniciais = 20; // inputs of each shared product at the start
// The import file that Preencher writes has this many lines, and each "M" journal line adds this
// many inputs to its product's expected count, so the check counts one input per imported line.
constexpr int kLinhasImportadas = 20;
constexpr int kOperacoes = 100000; // per clerk, whatever the time

// Returns the first column of the first row as text, or an empty string when no row comes back;
// Conferir reads that empty string as "the row is gone".
std::string Valor(TConexao& c, const std::string& sql) {
    TConsulta q(&c);
    q.Abrir(sql);
    return q.Vazia() ? std::string() : q.Texto(0);
}

// Builds the WHERE condition for one product of kInscricao; the code is pasted in as it stands, so
// it must be a numeric code, e.g. "3" ends the condition in "exp_codprod = 3".
std::string ChaveProduto(const std::string& codProd) {
    return "emp_inscvlt = " + Q(kInscricao) + " AND exp_codprod = " + codProd;
}

// One clerk: its connection, its journal (one line per committed change, then its counts) and its
// own products.
class Escrevente {
public:
    // The seed is numero * 7919, so each clerk draws its own sequence and a run with the same
    // clerk count repeats it (clerk 2 seeds 15838); the journal "diarioN" is the file main reads
    // back after this process exits.
    Escrevente(int numero, const std::string& local, const fs::path& pasta)
        : numero_(numero), sorteio_(unsigned(numero) * 7919u), pasta_(pasta) {
        conexao_.Abrir(local, kSenhaBanco);
        CriarInfoGerais(&conexao_);
        diario_.open(pasta / ("diario" + std::to_string(numero)));
    }

    // Stops at kOperacoes or at `fim`, whichever comes first; `fim` is computed once before the
    // forks, so every clerk stops at the same moment; only then are the "O" and "R" count lines
    // written.
    void Trabalhar(Relogio::time_point fim) {
        for (int n = 0; n < kOperacoes && Relogio::now() < fim; ++n) {
            // The draw 0..99 sets the mix: 15% new products, 25% new inputs, 20% product edits,
            // 20% input edits, 10% deletions, 5% imports, 5% exports; e.g. 42 is a product edit.
            const int sorte = Sorteio(100);
            const char* operacao = sorte < 15   ? "novo produto"
                                   : sorte < 40 ? "novo insumo"
                                   : sorte < 60 ? "edição de produto"
                                   : sorte < 80 ? "edição de insumo"
                                   : sorte < 90 ? "exclusão"
                                   : sorte < 95 ? "importação"
                                                : "exportação";
            // Counted before running, so the operation totals include refused and failed attempts.
            ++operacoes_[operacao];
            try {
                Executar(operacao);
            } catch (const ErroConcorrencia& e) {
                const std::string texto = e.what();
                ++recusas_[std::string(operacao) +
                           (texto.find("excluiu") != std::string::npos ? ": excluído" : ": alterado") + " por outro"];
            } catch (const std::exception& e) {
                ++recusas_["FALHA " + std::string(operacao)];
                std::fprintf(stderr, "escrevente %d, %s: %s\n", numero_, operacao, e.what());
            }
        }
        // Names contain spaces, so Ler reads the name as the rest of the line after the count.
        for (const auto& [nome, quantas] : operacoes_) {
            diario_ << "O " << quantas << ' ' << nome << '\n';
        }
        for (const auto& [nome, quantas] : recusas_) {
            diario_ << "R " << quantas << ' ' << nome << '\n';
        }
        diario_.flush();
    }

private:
    // Uniform over 0..limite-1, so limite must be at least 1; Sorteio(2) serves as a coin toss.
    int Sorteio(int limite) { return std::uniform_int_distribution<int>(0, limite - 1)(sorteio_); }
    std::string Compartilhado() { return std::to_string(1 + Sorteio(kCompartilhados)); }
    // Unique per clerk, e.g. the third mark of clerk 3 is "E3-3"; it has no spaces, which keeps
    // the whitespace-split journal fields aligned.
    std::string Marca() { return "E" + std::to_string(numero_) + "-" + std::to_string(++marcas_); }

    // A clerk's pause between reading a row and saving it, which lets others change it meanwhile.
    void Pensar() { std::this_thread::sleep_for(std::chrono::microseconds(Sorteio(3000))); }

    // One save in its own transaction, timed; `registro` goes to the journal once it is committed.
    template <typename Gravacao> void Salvar(Gravacao&& gravar) {
        // The time covers opening the transaction, the save and the commit.
        const auto inicio = Relogio::now();
        std::string registro;
        {
            // If `gravar` throws, Confirmar is skipped and the exception leaves Salvar before any
            // journal line is written, so only committed changes reach the journal.
            TTransacao transacao(conexao_);
            registro = gravar();
            transacao.Confirmar();
        }
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Relogio::now() - inicio).count();
        // An empty record means the save chose to do nothing; it still gets a time line.
        if (!registro.empty()) {
            diario_ << registro << '\n';
        }
        diario_ << "T " << micros << '\n';
        // Flushed after each save, so every committed change is already in the file when the
        // process ends.
        diario_.flush();
    }

    // The code is taken under the company lock in the same transaction that inserts it, so two
    // clerks cannot take one code; proprios_ grows only after the commit succeeded.
    std::string NovoProduto() {
        std::string codigo;
        const std::string modelo = Marca();
        Salvar([&] {
            TravarPai(TRegistroConcorrente::Empresa, {kInscricao}, conexao_);
            codigo = std::to_string(ProximoCodigoProduto(kInscricao, &conexao_));
            // Agency product "0401" and type "001" match the rows Preencher inserts.
            InsereProduto(kInscricao, codigo, "1", "85287200", "0401", "001", modelo, "", "", "", &conexao_);
            return "P " + codigo + " " + modelo;
        });
        proprios_.push_back(codigo);
        return codigo;
    }

    void Executar(const std::string& operacao) {
        if (operacao == "novo produto") {
            NovoProduto();
        } else if (operacao == "novo insumo") {
            // Chooses a shared product when the clerk has none of its own, and on half the draws
            // otherwise; in the remaining cases it chooses a random product of its own.
            const std::string produto =
                proprios_.empty() || Sorteio(2) ? Compartilhado() : proprios_[size_t(Sorteio(int(proprios_.size())))];
            const std::string descricao = Marca();
            Salvar([&] {
                TravarPai(TRegistroConcorrente::Produto, {kInscricao, produto}, conexao_);
                const std::string codigo = std::to_string(ProximoCodigoInsumo(kInscricao, produto, &conexao_));
                InsereInsumo(kInscricao, produto, codigo, "1", "N", NCM(0), "", descricao, "", "", 1.5, &conexao_);
                return "I " + produto + " " + codigo + " " + descricao;
            });
        } else if (operacao == "edição de produto") {
            const std::string produto = Compartilhado();
            TConsulta q(&conexao_);
            // The row is read without checking for emptiness; no operation here deletes a shared
            // product.
            q.Abrir("SELECT * FROM KX_EXPPRODUTO WHERE " + ChaveProduto(produto));
            const TClsLExProduto lido = ProdutoTeste(
                kInscricao, produto, q.Texto("codunid"), q.Texto("exp_ncmprod"), q.Texto("exp_codprodvlt"),
                q.Texto("exp_tipoprodvlt"), q.Texto("exp_modprod"), q.Texto("cus_codigo"), q.Texto("mod_codemp"));
            TClsLExProduto novo = lido;
            novo.Set_exp_modprod(Marca());
            Pensar();
            Salvar([&] {
                // Passes the values read before the pause as the old values, so a row changed
                // meanwhile is refused; the journal line "A product old new" lets Cadeia link the
                // edits.
                AlteraProduto(lido, novo, &conexao_);
                return "A " + produto + " " + lido.exp_modprod() + " " + novo.exp_modprod();
            });
        } else if (operacao == "edição de insumo") {
            const std::string produto = Compartilhado();
            TConsulta q(&conexao_);
            // Ordered by code, then advanced a random 0..n-1 steps to land on one row; n is at
            // least 1, since the empty case returned.
            q.Abrir("SELECT * FROM KX_EXPINSUMO WHERE " + ChaveProduto(produto) + " ORDER BY exp_codins");
            if (q.Vazia()) {
                return;
            }
            for (int pulos = Sorteio(q.QuantidadeRegistros()); pulos > 0; --pulos) {
                q.Proximo();
            }
            const TclsLExInsumo lido =
                InsumoTeste(kInscricao, produto, q.Texto("exp_codins"), q.Texto("codunid"), q.Texto("exp_tipoins"),
                            q.Texto("exp_ncmins"), q.Texto("exp_detinsvlt"), q.Texto("exp_descins"),
                            q.Texto("exp_espetec"), q.Texto("ins_codemp"), q.Flutuante("exp_coeftec"));
            TclsLExInsumo novo = lido;
            novo.Set_exp_descins(Marca());
            Pensar();
            Salvar([&] {
                AlteraInsumo(lido, novo, &conexao_);
                // Descriptions are marks or "INICIAL-n", both without spaces, so the four journal
                // fields split cleanly.
                return "B " + produto + " " + lido.exp_codins() + " " + lido.exp_descins() + " " + novo.exp_descins();
            });
        } else if (operacao == "exclusão") {
            if (!proprios_.empty() && Sorteio(2)) {
                // The oldest of its own products, unless it holds the largest code, which the next new
                // product would take again.
                const std::string produto = proprios_.front();
                bool excluido = false;
                Salvar([&] {
                    TravarPai(TRegistroConcorrente::Empresa, {kInscricao}, conexao_);
                    // If the oldest own product holds the largest code, e.g. 12 while the next
                    // code is 13, nothing is deleted; Ler flags a repeated "P" code as a failure,
                    // so a new product must never take 12 again.
                    if (std::to_string(ProximoCodigoProduto(kInscricao, &conexao_) - 1) == produto) {
                        return std::string();
                    }
                    // Inputs go before their product, so no input is left without one; Conferir
                    // checks this.
                    ExcluiInsumosProduto(kInscricao, produto, &conexao_);
                    ExcluiProduto(kInscricao, produto, &conexao_);
                    excluido = true;
                    return "D " + produto;
                });
                // Removed from the list only when committed; a skipped product stays at the front
                // and is tried again later.
                if (excluido) {
                    proprios_.erase(proprios_.begin());
                }
                return;
            }
            // Never the last of the first inputs, so that the codes added later never meet a deleted one.
            const std::string produto = Compartilhado();
            // Picks the smallest initial input above a random floor 0..18 and below
            // kInsumosIniciais; with a floor of 7 it picks the smallest of 8..19 still present, so
            // input 20 always stays.
            const std::string codigo =
                Valor(conexao_, "SELECT MIN(exp_codins) FROM KX_EXPINSUMO WHERE " + ChaveProduto(produto) +
                                    " AND exp_codins < " + std::to_string(kInsumosIniciais) + " AND exp_codins > " +
                                    std::to_string(Sorteio(kInsumosIniciais - 1)));
            // No such input left: nothing is saved and nothing counts as refused.
            if (codigo.empty()) {
                return;
            }
            Salvar([&] {
                // Zero rows deleted means another clerk removed the input after the read; the
                // throw rolls the save back and counts it as "excluído por outro".
                if (ExcluiInsumo(kInscricao, produto, codigo, &conexao_) == 0) {
                    throw ErroConcorrencia("Outro usuário excluiu este insumo.");
                }
                return "X " + produto + " " + codigo;
            });
        } else if (operacao == "importação") {
            // The product is committed by its own save first; "M" is journaled only when the
            // import completes, and any other result throws and counts as a failure.
            const std::string produto = NovoProduto();
            TclsImportacaoEstruturaPropria importacao(conexao_);
            if (importacao.ImportarArquivo({(pasta_ / "importar.txt").string(), kInscricao, produto, "0401", false}) !=
                TResultadoImportacao::Concluida) {
                throw ErroGeral(importacao.MensagemErro());
            }
            diario_ << "M " << produto << ' ' << kLinhasImportadas << '\n';
            diario_.flush();
        } else {
            // Each clerk exports the six shared products into its own folder, so clerks never
            // write the same file; the generated file is removed at once.
            TConsulta consulta(&conexao_);
            ParametrosEnvio parametros;
            parametros.inscricao = kInscricao;
            parametros.pasta = (pasta_ / ("saida" + std::to_string(numero_))).string() + "/";
            fs::create_directories(parametros.pasta);
            parametros.somenteGerar = true;
            parametros.consulta = &consulta;
            for (int p = 1; p <= kCompartilhados; ++p) {
                parametros.produtos.push_back({true, std::to_string(p)});
            }
            fs::remove(GerarListagem(parametros, {}).arquivo);
        }
    }

    int numero_;
    std::mt19937 sorteio_;
    fs::path pasta_;
    TConexao conexao_;
    std::ofstream diario_;
    // Codes of this clerk's products in creation order; the front is the oldest.
    std::vector<std::string> proprios_;
    int marcas_ = 0;
    // Per operation name and per refusal kind; written to the journal at the end of Trabalhar.
    std::map<std::string, long> operacoes_, recusas_;
};

// What the journals say, and the listing's check against it.
struct Diarios {
    std::map<std::string, std::string> produtos; // code -> model, of the products added
    std::set<std::string> excluidos;             // products deleted
    // Pairs of product and input code: the inputs added, and the initial inputs deleted.
    std::set<std::pair<std::string, std::string>> insumos, insumosExcluidos;
    // The description each added input was created with, where its edit chain starts.
    std::map<std::pair<std::string, std::string>, std::string> descricaoInsumo;
    std::map<std::string, long> somaInsumos; // per product: added and imported less deleted
    // per row: the value each committed edit read, and the one it wrote
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> edicoes;
    std::map<std::string, long> operacoes, recusas;
    // Microseconds of each committed save.
    std::vector<long> tempos;
    // Any entry here makes main print it and exit with status 1.
    std::vector<std::string> falhas;

    // Merges one clerk's journal into the totals; e.g. "I 3 21 E2-7" records input 3/21 with
    // description E2-7 and raises the input count of product 3 by one.
    void Ler(const fs::path& arquivo) {
        std::ifstream entrada(arquivo);
        for (std::string linha; std::getline(entrada, linha);) {
            std::istringstream campos(linha);
            std::string tipo, a, b, c, d;
            campos >> tipo;
            if (tipo == "O" || tipo == "R") {
                long quantas = 0;
                std::string nome;
                campos >> quantas;
                std::getline(campos >> std::ws, nome);
                (tipo == "O" ? operacoes : recusas)[nome] += quantas;
                continue;
            }
            campos >> a >> b >> c >> d;
            if (tipo == "P") {
                // Codes come from every clerk's journal, so a code taken twice anywhere is a
                // failure.
                Falha(!produtos.emplace(a, b).second, "código de produto repetido: " + a);
            } else if (tipo == "I") {
                Falha(!insumos.insert({a, b}).second, "código de insumo repetido: " + a + "/" + b);
                descricaoInsumo[{a, b}] = c;
                ++somaInsumos[a];
            } else if (tipo == "M") {
                somaInsumos[a] += std::stol(b);
            } else if (tipo == "D") {
                excluidos.insert(a);
            } else if (tipo == "X") {
                insumosExcluidos.insert({a, b});
                // "X" lines only name initial inputs of shared products; they lower the expected
                // count.
                --somaInsumos[a];
            } else if (tipo == "A") {
                edicoes["produto " + a].push_back({b, c});
            } else if (tipo == "B") {
                edicoes["insumo " + a + "/" + b].push_back({c, d});
            } else if (tipo == "T") {
                tempos.push_back(std::stol(a));
            }
        }
    }

    void Falha(bool houve, const std::string& texto) {
        if (houve) {
            falhas.push_back(texto);
        }
    }

    // The edits of a row, from its first value: each read what the one before wrote, so that none was
    // lost; gives the last value.
    std::string Cadeia(const std::string& linha, std::string valor) {
        // Walks at most one step per edit; at each step exactly one edit must have read the
        // current value. Starting "M1" with edits (M1, E2-5) and (E2-5, E4-1), it returns E4-1;
        // two edits that read one value mean an overwritten edit, and none means a broken chain.
        auto& lista = edicoes[linha];
        for (size_t feitas = 0; feitas < lista.size(); ++feitas) {
            const auto leram =
                std::count_if(lista.begin(), lista.end(), [&](const auto& e) { return e.first == valor; });
            if (leram != 1) {
                Falha(true, linha + ": " + std::to_string(leram) + " edições gravadas sobre \"" + valor + "\"");
                break;
            }
            valor = std::find_if(lista.begin(), lista.end(), [&](const auto& e) { return e.first == valor; })->second;
        }
        return valor;
    }

    void Conferir(TConexao& c) {
        // Own products are never edited, so a kept one must still hold its journaled model and a
        // deleted one must be gone.
        for (const auto& [codigo, modelo] : produtos) {
            const std::string achado = Valor(c, "SELECT exp_modprod FROM KX_EXPPRODUTO WHERE " + ChaveProduto(codigo));
            Falha(excluidos.contains(codigo) ? !achado.empty() : achado != modelo, "produto " + codigo);
        }
        for (int p = 1; p <= kCompartilhados; ++p) {
            const std::string codigo = std::to_string(p);
            // Shared products start as "M" plus their code, and must end on the last value of
            // their chain.
            Falha(Valor(c, "SELECT exp_modprod FROM KX_EXPPRODUTO WHERE " + ChaveProduto(codigo)) !=
                      Cadeia("produto " + codigo, "M" + codigo),
                  "última edição do produto " + codigo);
            for (int i = 1; i <= kInsumosIniciais; ++i) {
                const std::string insumo = std::to_string(i);
                const std::string final = Cadeia("insumo " + codigo + "/" + insumo, "INICIAL-" + insumo);
                const std::string achado = Valor(c, "SELECT exp_descins FROM KX_EXPINSUMO WHERE " +
                                                        ChaveProduto(codigo) + " AND exp_codins = " + insumo);
                Falha(insumosExcluidos.contains({codigo, insumo}) ? !achado.empty() : achado != final,
                      "insumo " + codigo + "/" + insumo);
            }
        }
        // Inputs of deleted products are skipped, since their rows went with the product.
        for (const auto& [chave, descricao] : descricaoInsumo) {
            if (excluidos.contains(chave.first) || insumosExcluidos.contains(chave)) {
                continue;
            }
            const std::string sql = "SELECT exp_descins FROM KX_EXPINSUMO WHERE " + ChaveProduto(chave.first) +
                                    " AND exp_codins = " + chave.second;
            const std::string achado = Valor(c, sql);
            Falha(achado != Cadeia("insumo " + chave.first + "/" + chave.second, descricao),
                  "insumo " + chave.first + "/" + chave.second);
        }
        // Counts the shared products and every added product: 20 plus the journal sum for a shared
        // one, e.g. 3 added and 1 deleted give 22; a deleted product must have none.
        for (const std::string& codigo : [&] {
                 std::set<std::string> vivos;
                 for (int p = 1; p <= kCompartilhados; ++p) {
                     vivos.insert(std::to_string(p));
                 }
                 for (const auto& par : produtos) {
                     vivos.insert(par.first);
                 }
                 return vivos;
             }()) {
            const long esperados = (std::stoi(codigo) <= kCompartilhados ? kInsumosIniciais : 0) + somaInsumos[codigo];
            const long achados = std::stol(Valor(c, "SELECT COUNT(*) FROM KX_EXPINSUMO WHERE " + ChaveProduto(codigo)));
            Falha(achados != (excluidos.contains(codigo) ? 0 : esperados),
                  "produto " + codigo + ": " + std::to_string(achados) + " insumos, esperados " +
                      std::to_string(esperados));
        }
        // The orphan count comes back as the text "0" when every input has its product.
        Falha(Valor(c, "SELECT COUNT(*) FROM KX_EXPINSUMO i WHERE NOT EXISTS (SELECT 1 FROM KX_EXPPRODUTO p WHERE "
                       "p.emp_inscvlt = i.emp_inscvlt AND p.exp_codprod = i.exp_codprod)") != "0",
              "insumos sem produto");
        for (const std::string& problema : ProblemasListagem(c)) {
            Falha(true, problema);
        }
        for (const std::string& problema : ProblemasIntegridade(c)) {
            Falha(true, problema);
        }
    }
};

// Preparar runs first; then one transaction holds the agency rows and inputs 1..20 of each shared
// product, named "INICIAL-n" with coefficient 1.
void Preencher(TConexao& c, const fs::path& pasta) {
    Preparar(c, 20);
    TTransacao transacao(c);
    // The agency product and type of every product, so that the browser shows them all.
    c.Executar("INSERT INTO T_PROXVM (cd_produto_xvm, nm_produto_xvm) VALUES ('040101', 'TELEVISOR')");
    c.Executar("INSERT INTO PRJ_TIPO_PROD (prdt_codprod, prdt_codtipo, prdt_desctipo) VALUES ('0401', '001', 'LED')");
    for (int p = 1; p <= kCompartilhados; ++p) {
        for (int i = 1; i <= kInsumosIniciais; ++i) {
            InsereInsumo(kInscricao, std::to_string(p), std::to_string(i), "1", "N", NCM(0), "",
                         "INICIAL-" + std::to_string(i), "", "", 1, &c);
        }
    }
    transacao.Confirmar();
    // One import file for all clerks, who only read it; lines are CP1252 text ending in CR LF.
    std::ofstream saida(pasta / "importar.txt", std::ios::binary);
    for (int i = 0; i < kLinhasImportadas; ++i) {
        saida << Utf8ParaCp1252(Linha(Gerar(i, "soak", 20))) << "\r\n";
    }
}

// Takes a copy, so nth_element never reorders the caller's times; the index is fracao * (n - 1)
// rounded down, e.g. 200 times at 0.99 give index 197; with no times it gives 0.
long Percentil(std::vector<long> tempos, double fracao) {
    if (tempos.empty()) {
        return 0;
    }
    const auto posicao = tempos.begin() + long(fracao * double(tempos.size() - 1));
    std::nth_element(tempos.begin(), posicao, tempos.end());
    return *posicao;
}

} // namespace

int main(int argc, char* argv[]) {
    // Clamped to 1..600 seconds and 1..32 clerks; a non-numeric argument reads as 0 and becomes 1.
    const int segundos = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 600) : 60;
    const int escreventes = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 32) : 8;
    CaixasSilenciosas caixas;
    DefinirCaixasMensagem(&caixas);

    // mkdtemp fills in the XXXXXX in place, so `modelo` then names the folder it made.
    std::string modelo = (fs::temp_directory_path() / "korvex-soak-XXXXXX").string();
    if (!mkdtemp(modelo.data())) {
        return 1;
    }
    const fs::path pasta = modelo;
    setenv("KORVEX_RAIZ", pasta.c_str(), 1);
    int resultado = 0;
    try {
        // The database is made and filled before any fork, so every clerk starts from the same
        // listing.
        ServidorPostgres& servidor = ServidorPostgres::DaExecucao();
        const std::string local = servidor.Conexao(servidor.CriarBancoDaListagem());
        {
            TConexao c;
            c.Abrir(local, kSenhaBanco);
            Preencher(c, pasta);
        }
        std::printf("%d escreventes por %d s num servidor PostgreSQL próprio (soquete Unix)...\n", escreventes,
                    segundos);
        // Flushed before forking, so the line shows before the clerks start and no unwritten
        // output is copied into the children.
        std::fflush(stdout);
        const auto fim = Relogio::now() + std::chrono::seconds(segundos);
        std::vector<pid_t> filhos;
        for (int numero = 1; numero <= escreventes; ++numero) {
            // Each child builds its own Escrevente and connection after the fork, so the filling
            // connection is not shared with the children.
            const pid_t filho = fork();
            if (filho == 0) {
                int estado = 0;
                try {
                    Escrevente(numero, local, pasta).Trabalhar(fim);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "escrevente %d: %s\n", numero, e.what());
                    estado = 1;
                }
                // The Escrevente temporary is already destroyed here; _Exit skips main's cleanup,
                // so a child never removes the shared folder or prints a report.
                std::_Exit(estado);
            }
            filhos.push_back(filho);
        }
        Diarios diarios;
        // Clerks were numbered from 1 in fork order, so child i has journal i + 1; the journal is
        // read even when the child failed.
        for (size_t i = 0; i < filhos.size(); ++i) {
            int estado = 0;
            waitpid(filhos[i], &estado, 0);
            diarios.Falha(!WIFEXITED(estado) || WEXITSTATUS(estado) != 0,
                          "o escrevente " + std::to_string(i + 1) + " terminou com erro");
            diarios.Ler(pasta / ("diario" + std::to_string(i + 1)));
        }
        // Opened after every child has exited, so the check sees every commit.
        TConexao c;
        c.Abrir(local, kSenhaBanco);
        diarios.Conferir(c);

        long total = 0;
        std::printf("\nOperações:\n");
        for (const auto& [nome, quantas] : diarios.operacoes) {
            std::printf("  %-40s %8ld\n", nome.c_str(), quantas);
            total += quantas;
        }
        std::printf("  %-40s %8ld\n", "total", total);
        std::printf("Recusas:\n");
        for (const auto& [nome, quantas] : diarios.recusas) {
            std::printf("  %-40s %8ld\n", nome.c_str(), quantas);
            // Concurrency refusals are expected; only the kinds marked "FALHA" fail the run.
            diarios.Falha(nome.rfind("FALHA", 0) == 0, nome);
        }
        // Times are in microseconds; dividing by 1e3 prints milliseconds.
        std::printf("Gravações confirmadas: %zu; tempo de gravação: p50 %.2f ms, p99 %.2f ms\n", diarios.tempos.size(),
                    Percentil(diarios.tempos, 0.5) / 1e3, Percentil(diarios.tempos, 0.99) / 1e3);
        std::printf("Produtos incluídos %zu (excluídos %zu), insumos incluídos %zu (excluídos %zu)\n",
                    diarios.produtos.size(), diarios.excluidos.size(), diarios.insumos.size(),
                    diarios.insumosExcluidos.size());
        for (const std::string& falha : diarios.falhas) {
            std::printf("FALHA: %s\n", falha.c_str());
        }
        std::printf("Conferência: %s\n", diarios.falhas.empty() ? "tudo confere" : "FALHOU");
        resultado = diarios.falhas.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << std::endl;
        resultado = 1;
    }
    // The folder is removed whether the run succeeded or threw.
    fs::remove_all(pasta);
    return resultado;
}
