/*
 * Runs an LE import in three passes over the files, with one TResultadoImportacaoLE passed through
 * all of them. ConferirArquivos checks each file's form and their single company.
 * EscolherFornecedores sorts the files newest first and maps each product code to the index of the
 * file that supplies it. Gravar then checks and inserts the supplied records. Importar calls the
 * passes in that order, refuses after any pass that added failures, and settles the company and
 * any existing listing before the third pass. Every failure goes through Falhar, so the result and
 * the log list the same ones.
 */
#include "migracao/ImportacaoArquivoLE.h"

#include "comum/CaixasMensagem.h"
#include "comum/Cp1252.h"
#include "comum/Erros.h"
#include "comum/LetrasCp1252.h"
#include "comum/Numeros.h"
#include "comum/RotinasUteis.h"
#include "comum/Utf8.h"
#include "dados/BancoDados.h"
#include "dados/DelAccessUsoGeral.h"
#include "dados/FonteListagem.h"
#include "dados/InsAccessUsoGeral.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/clsTabACCESS.h"
#include "regras/RegrasInsumo.h"
#include "regras/RegrasProduto.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

// ---- Reference questions answered once per key ----------------------------------------------------

// The answers already given, by question and arguments: the reference tables do not change while
// an import runs, so each distinct question reaches the database once.
class Memoria {
public:
    // Looks the key up and, only on a miss, runs perguntar once and stores its answer. The
    // returned reference stays valid for the Memoria's lifetime, because unordered_map keeps
    // element references valid through rehashing.
    template <typename F> const std::string& Texto(std::string chave, F&& perguntar) {
        auto achado = textos_.find(chave);
        if (achado == textos_.end()) {
            achado = textos_.emplace(std::move(chave), perguntar()).first;
        }
        return achado->second;
    }
    // Same caching as Texto, but for yes/no answers, kept in a separate map because the answer has
    // another type.
    template <typename F> bool Existe(std::string chave, F&& perguntar) {
        auto achado = existencias_.find(chave);
        if (achado == existencias_.end()) {
            achado = existencias_.emplace(std::move(chave), perguntar()).first;
        }
        return achado->second;
    }

private:
    std::unordered_map<std::string, std::string> textos_;
    std::unordered_map<std::string, bool> existencias_;
};

// The key of a question: its name and its arguments, apart.
template <typename... T> std::string Chave(const char* pergunta, const T&... argumentos) {
    std::string chave = pergunta;
    ((chave += '\x1F', chave += argumentos), ...);
    return chave;
}

// The product rules' reference questions from memory; the duplicate test still asks the
// database, inside the import's transaction, so it sees the products stored before.
class ConsultasProdutoMemoria : public TConsultasProduto {
public:
    // Each override keys the cache by the question name plus its arguments and calls the base
    // class only on the first request. The caller gets a copy of the cached text.
    std::string NomeProdutoXVM(const std::string& codProdVlt) override {
        return memoria_.Texto(Chave("NomeProdutoXVM", codProdVlt),
                              [&] { return TConsultasProduto::NomeProdutoXVM(codProdVlt); });
    }
    std::string DescricaoTipoProduto(const std::string& codProdVlt, const std::string& codTipo) override {
        return memoria_.Texto(Chave("DescricaoTipoProduto", codProdVlt, codTipo),
                              [&] { return TConsultasProduto::DescricaoTipoProduto(codProdVlt, codTipo); });
    }
    std::string DescricaoNCMProduto(const std::string& codProdVlt, const std::string& codTipo,
                                    const std::string& ncm) override {
        return memoria_.Texto(Chave("DescricaoNCMProduto", codProdVlt, codTipo, ncm),
                              [&] { return TConsultasProduto::DescricaoNCMProduto(codProdVlt, codTipo, ncm); });
    }
    std::string DescricaoUnidade(const std::string& codunid) override {
        return memoria_.Texto(Chave("DescricaoUnidade", codunid),
                              [&] { return TConsultasProduto::DescricaoUnidade(codunid); });
    }

private:
    Memoria memoria_;
};

// The same for the input rules, and the description that a standard-list input takes from the
// agency's item detail.
class ConsultasInsumoMemoria : public TConsultasInsumo {
public:
    std::string DescricaoNCM(const std::string& ncm) override {
        return memoria_.Texto(Chave("DescricaoNCM", ncm), [&] { return TConsultasInsumo::DescricaoNCM(ncm); });
    }
    std::string DescricaoNCMItem(const std::string& codProdVlt, const std::string& ncm) override {
        return memoria_.Texto(Chave("DescricaoNCMItem", codProdVlt, ncm),
                              [&] { return TConsultasInsumo::DescricaoNCMItem(codProdVlt, ncm); });
    }
    std::string DescricaoUnidade(const std::string& codunid) override {
        return memoria_.Texto(Chave("DescricaoUnidade", codunid),
                              [&] { return TConsultasInsumo::DescricaoUnidade(codunid); });
    }
    // Existence answers are cached too, so a missing NCM is asked about once even when many inputs
    // name it.
    bool ExisteNCM(const std::string& ncm) override {
        return memoria_.Existe(Chave("ExisteNCM", ncm), [&] { return TConsultasInsumo::ExisteNCM(ncm); });
    }
    bool ExisteNCMItem(const std::string& codProdVlt, const std::string& ncm) override {
        return memoria_.Existe(Chave("ExisteNCMItem", codProdVlt, ncm),
                               [&] { return TConsultasInsumo::ExisteNCMItem(codProdVlt, ncm); });
    }
    bool ExisteDetalheItem(const std::string& codProdVlt, const std::string& ncm, const std::string& detalhe) override {
        return memoria_.Existe(Chave("ExisteDetalheItem", codProdVlt, ncm, detalhe),
                               [&] { return TConsultasInsumo::ExisteDetalheItem(codProdVlt, ncm, detalhe); });
    }
    bool ExisteUnidade(const std::string& codunid) override {
        return memoria_.Existe(Chave("ExisteUnidade", codunid),
                               [&] { return TConsultasInsumo::ExisteUnidade(codunid); });
    }
    // Not an override: Gravar calls it directly for standard-list inputs. It returns a reference
    // into the cache, which stays valid while this object lives.
    const std::string& DescricaoDetalheNCM(const std::string& ncm, const std::string& detalhe) {
        return memoria_.Texto(Chave("DescricaoDetalheNCM", ncm, detalhe),
                              [&] { return SelAccessUsoGeral::DescricaoDetalheNCM(ncm, detalhe); });
    }

private:
    Memoria memoria_;
};

// ---- Files ----------------------------------------------------------------------------------------

std::string Plural(int64_t n, const char* um, const char* varios) {
    // n == 1 takes the singular; every other count, 0 included, takes the plural. For example,
    // Plural(0, "falha", "falhas") gives "0 falhas".
    return std::to_string(n) + " " + (n == 1 ? um : varios);
}

// The file name, followed by its generation moment only when the name carried one.
std::string Descrever(const TArquivoLE& a) {
    std::string texto = a.nome;
    if (a.doNome) {
        texto += " (gerado em " + a.doNome->momento.Texto() + ")";
    }
    return texto;
}

// Upper case, as the company register takes the name.
std::string EmMaiusculas(std::string_view texto) {
    std::string saida;
    // The loop has no step of its own; the index moves only through LerUtf8. Each character is
    // upper-cased as a Windows-1252 letter and then written back as UTF-8.
    for (size_t i = 0; i < texto.size();) {
        AcrescentarUtf8(saida, MaiusculaCp1252(LerUtf8(texto, i)));
    }
    return saida;
}

// Copies every listing field into the reused record, overwriting what the previous product left,
// so the rules see only this product.
void RegistroProduto(const ProdutoListagem& p, TClsLExProduto& registro) {
    registro.Set_emp_inscvlt(p.emp_inscvlt);
    registro.Set_exp_codprod(p.exp_codprod);
    registro.Set_exp_codprodvlt(p.exp_codprodvlt);
    registro.Set_exp_tipoprodvlt(p.exp_tipoprodvlt);
    registro.Set_exp_modprod(p.exp_modprod);
    registro.Set_exp_ncmprod(p.exp_ncmprod);
    registro.Set_codunid(p.codunid);
    registro.Set_cus_codigo(p.cus_codigo);
    registro.Set_mod_codemp(p.mod_codemp);
}

// The codes of every product and input the company's listing has, its inputs without a product
// row included, so that replacing the listing leaves none behind.
std::set<int32_t> CodigosDaListagem(TConexao& conexao, const std::string& inscricao) {
    std::set<int32_t> codigos;
    TConsulta consulta(&conexao);
    // Both tables are read into one set, so a code found in either table, or in both, appears
    // once.
    for (const std::string& tabela : {clsTabACCESS::TabExpProduto(), clsTabACCESS::TabExpInsumo()}) {
        for (consulta.Abrir(" SELECT DISTINCT exp_codprod FROM " + tabela +
                            " T1 WHERE T1.emp_inscvlt = " + Q(inscricao));
             !consulta.Fim(); consulta.Proximo()) {
            // The database integer is narrowed to int32_t, the type product codes have throughout
            // this file.
            codigos.insert(static_cast<int32_t>(consulta.Inteiro("exp_codprod")));
        }
    }
    return codigos;
}

} // namespace

// Works on its own sorted copy, and each run of consecutive codes becomes one entry. For example,
// {12, 1, 2, 4, 5, 6, 7, 8, 9} sorts to 1, 2, 4..9, 12 and gives "1, 2, 4-9, 12". A run of just
// two codes is written as two codes. A repeated code is written twice, since 3 does not follow 3.
std::string FaixasDeCodigos(std::vector<int32_t> codigos) {
    std::sort(codigos.begin(), codigos.end());
    std::string texto;
    for (size_t i = 0; i < codigos.size();) {
        size_t j = i;
        // j advances while the next code is exactly one more than the current one, and stops on
        // the last code of the run.
        while (j + 1 < codigos.size() && codigos[j + 1] == codigos[j] + 1) {
            ++j;
        }
        texto += (texto.empty() ? "" : ", ") + std::to_string(codigos[i]);
        if (j > i) {
            texto += (j == i + 1 ? ", " : "-") + std::to_string(codigos[j]);
        }
        i = j + 1;
    }
    return texto;
}

void TImportacaoArquivoLE::Registrar(const std::string& linha) {
    // Logging is optional: without AoRegistrar the lines are dropped.
    if (AoRegistrar) {
        AoRegistrar(linha);
    }
}

// Logs before the failure is moved into the result, because the log text is read from the object.
void TImportacaoArquivoLE::Falhar(TResultadoImportacaoLE& r, TFalhaArquivoLE falha) {
    Registrar(falha.Texto());
    r.falhas.push_back(std::move(falha));
}

std::vector<TArquivoLE> TImportacaoArquivoLE::ConferirArquivos(const std::vector<std::string>& caminhos,
                                                               TResultadoImportacaoLE& r) {
    std::vector<TArquivoLE> arquivos;
    std::set<fs::path> vistos;
    for (const std::string& caminho : caminhos) {
        std::error_code erro;
        // Files are compared by weakly_canonical path, so two spellings of the same file count
        // once. A repeat is only logged; it is not a failure.
        if (!vistos.insert(fs::weakly_canonical(caminho, erro)).second) {
            Registrar("O arquivo " + caminho + " foi informado mais de uma vez; vale uma vez só.");
            continue;
        }
        // An invalid file is still kept, and its failures are copied into the result, so Importar
        // refuses the run right after this pass.
        TArquivoLE arquivo = ConferirArquivoLE(caminho);
        if (arquivo.Valido()) {
            Registrar("Arquivo " + Descrever(arquivo) + ": " +
                      ProdutosEInsumosLE(static_cast<int64_t>(arquivo.produtos.size()), arquivo.insumos) + ".");
        }
        for (const TFalhaArquivoLE& falha : arquivo.falhas) {
            Falhar(r, falha);
        }
        arquivos.push_back(std::move(arquivo));
    }
    // The exception reaches Importar's handler, which reports the run as Falhou.
    if (arquivos.empty()) {
        throw ErroGeral("Nenhum arquivo LE foi informado.");
    }
    const TArquivoLE* primeiro = nullptr; // the first file with lines: its company is the import's
    for (const TArquivoLE& a : arquivos) {
        // A file with no registration has none to compare, so it is left out of the company check.
        if (a.inscricao.empty()) {
            continue;
        }
        if (!primeiro) {
            primeiro = &a;
            r.inscricao = a.inscricao;
        } else if (a.inscricao != r.inscricao) {
            Falhar(r, {a.nome, 0,
                       "o arquivo é da empresa " + a.inscricao + ", e o arquivo " + primeiro->nome + " é da empresa " +
                           r.inscricao + ": importe os arquivos de uma empresa por vez."});
        }
    }
    return arquivos;
}

std::unordered_map<int32_t, size_t> TImportacaoArquivoLE::EscolherFornecedores(std::vector<TArquivoLE>& arquivos,
                                                                               TResultadoImportacaoLE& r) {
    // stable_sort keeps the given order among files that MaisNovoLE ranks as equal, so the file
    // earlier in the list comes first in a tie.
    std::stable_sort(arquivos.begin(), arquivos.end(), MaisNovoLE);
    std::unordered_map<int32_t, size_t> fornecedor;
    std::set<std::pair<size_t, size_t>> ambiguos;
    r.fornecimentos.resize(arquivos.size());
    for (size_t k = 0; k < arquivos.size(); ++k) {
        const TArquivoLE& a = arquivos[k];
        TFornecimentoLE& f = r.fornecimentos[k];
        f.arquivo = a.nome;
        if (a.doNome) {
            f.momento = a.doNome->momento;
        }
        for (const TProdutoArquivoLE& p : a.produtos) {
            // try_emplace keeps the first index stored, which after the sort is the newest file
            // holding the code. Later files only record the code as substituted.
            const auto [achado, novo] = fornecedor.try_emplace(p.produto.exp_codprod, k);
            if (novo) {
                f.produtos.push_back(p.produto.exp_codprod);
                f.insumos += p.insumos;
                continue;
            }
            f.substituidos.push_back(p.produto.exp_codprod);
            // Two files of one product must be told apart by their names' moments.
            const TArquivoLE& maisNovo = arquivos[achado->second];
            const bool semMomento = !a.doNome || !maisNovo.doNome;
            // The case is ambiguous when either name lacks a moment or both moments are equal. The
            // set reports each pair of file indexes once, however many products the two share. A
            // code repeated inside one file meets its own file here and is reported against
            // itself.
            if ((semMomento || maisNovo.doNome->momento == a.doNome->momento) &&
                ambiguos.insert({achado->second, k}).second) {
                Falhar(r, {a.nome, p.linha,
                           "o produto " + std::to_string(p.produto.exp_codprod) + " está também no arquivo " +
                               maisNovo.nome + ", e não há como saber qual dos dois é o mais novo: " +
                               (semMomento ? "o nome de um deles não traz o momento em que foi gerado (LE + "
                                             "inscrição + dia, mês, ano, hora, minutos e segundos + .TXT)."
                                           : "os dois nomes trazem o mesmo momento de geração.") +
                               " Importe só um deles, ou devolva ao arquivo o nome com que foi gerado."});
            }
        }
        // Only the products a file supplies are counted, so r.produtos equals the number Gravar
        // will handle, which is also the progress maximum.
        r.produtos += static_cast<int>(f.produtos.size());
        r.insumos += f.insumos;
    }
    return fornecedor;
}

void TImportacaoArquivoLE::Gravar(const std::vector<TArquivoLE>& arquivos,
                                  const std::unordered_map<int32_t, size_t>& fornecedor, TResultadoImportacaoLE& r) {
    const std::string& inscricao = r.inscricao;
    if (AoIniciarProgresso) {
        AoIniciarProgresso(r.produtos);
    }
    // The memo objects live for this one call, because the reference tables do not change during
    // it.
    ConsultasProdutoMemoria consultasProduto;
    ConsultasInsumoMemoria consultasInsumo;
    const TRegrasProduto regrasProduto(consultasProduto);
    const TRegrasInsumo regrasInsumo(consultasInsumo);
    // One product record and one input record are reused for every line.
    TClsLExProduto produto;
    TclsLExInsumo insumo;
    for (size_t k = 0; k < arquivos.size(); ++k) {
        const TArquivoLE& a = arquivos[k];
        TLeitorArquivoLE leitor(a);
        for (size_t i = 0; i < a.produtos.size(); ++i) {
            const TProdutoArquivoLE& p = a.produtos[i];
            // Every code in every file was entered into fornecedor, so at() finds each one. A
            // product supplied by a newer file is skipped here, together with its inputs.
            if (fornecedor.at(p.produto.exp_codprod) != k) {
                continue;
            }
            if (AoProcessarEventos) {
                AoProcessarEventos();
            }
            // Each record as the product and input windows check a new one; the duplicate tests see
            // what was stored before it in this transaction. A record that fails is not stored, so
            // that it cannot make a later one fail.
            const std::string codProd = std::to_string(p.produto.exp_codprod);
            RegistroProduto(p.produto, produto);
            // A failed product is not inserted, but its inputs are still read and checked below,
            // so one run reports every bad line. Any failure makes Importar undo the whole
            // transaction.
            if (const auto falha = regrasProduto.Conferir(produto, true)) {
                Falhar(r, {a.nome, p.linha, "produto " + codProd + ": " + falha->mensagem});
            } else {
                InsereProduto(inscricao, codProd, produto.codunid(), produto.exp_ncmprod(), produto.exp_codprodvlt(),
                              produto.exp_tipoprodvlt(), produto.exp_modprod(), "", produto.cus_codigo(),
                              produto.mod_codemp());
            }
            leitor.LerInsumos(i, [&](int linha, const InsumoListagem& lido) {
                CopiarParaRegistro(lido, insumo);
                TRegrasInsumo::DescartarDetalhe(insumo);
                // For a tiPadrao input, the description is replaced by the cached detail
                // description of its NCM and agency detail code.
                if (insumo.TipoInsumo() == tiPadrao) {
                    insumo.Set_exp_descins(
                        consultasInsumo.DescricaoDetalheNCM(insumo.exp_ncmins(), insumo.exp_detinsvlt()));
                }
                // ConferirComoJanela gets the coefficient as the text FormatoFixo makes of it,
                // together with the product's agency code.
                if (const auto falha = regrasInsumo.ConferirComoJanela(insumo, p.produto.exp_codprodvlt,
                                                                       FormatoFixo(lido.exp_coeftec), true)) {
                    Falhar(r, {a.nome, linha,
                               "produto " + codProd + ", insumo " + insumo.exp_codins() + ": " + falha->mensagem});
                    // Returning here leaves this input out of the insert.
                    return;
                }
                InsereInsumo(inscricao, codProd, insumo.exp_codins(), insumo.codunid(), insumo.exp_tipoins(),
                             insumo.exp_ncmins(), insumo.exp_detinsvlt(), insumo.exp_descins(), insumo.exp_espetec(),
                             insumo.ins_codemp(), insumo.exp_coeftec());
            });
            // Advances once per supplied product, whether or not the product passed, so the bar
            // reaches the maximum set from r.produtos.
            if (AoAvancarProgresso) {
                AoAvancarProgresso();
            }
        }
    }
}

TResultadoImportacaoLE TImportacaoArquivoLE::Importar(const TParametrosImportacaoLE& parametros) {
    TResultadoImportacaoLE r;
    // Called only after a pass added failures, so front() always has an element. It shows the
    // error box and returns a copy of r marked Recusada.
    const auto recusar = [&] {
        r.situacao = TSituacaoImportacaoLE::Recusada;
        r.mensagem = "A importação foi recusada: " + Plural(static_cast<int64_t>(r.falhas.size()), "falha", "falhas") +
                     " nos arquivos, e nenhum produto ou insumo foi gravado. " +
                     (r.falhas.size() == 1 ? "A falha: " : "A primeira: ") + r.falhas.front().Texto();
        CaixaErroOperacao(r.mensagem);
        return r;
    };
    try {
        Registrar("Início da Importação dos arquivos LE.");
        std::vector<TArquivoLE> arquivos = ConferirArquivos(parametros.arquivos, r);
        if (!r.falhas.empty()) {
            return recusar();
        }
        const std::unordered_map<int32_t, size_t> fornecedor = EscolherFornecedores(arquivos, r);
        if (!r.falhas.empty()) {
            return recusar();
        }
        // Files that are all valid but hold no products are reported as Falhou through the handler
        // below, not as a refusal.
        if (r.produtos == 0) {
            throw ErroGeral("Os arquivos não têm nenhum produto: não há o que importar.");
        }

        // The company, and what to do with a listing it already has.
        const std::string& inscricao = r.inscricao;
        std::string razao = RazaoSocialEmpresa(inscricao);
        // An empty or blank name from the register means the company is not registered yet.
        const bool empresaNova = Aparar(razao).empty();
        if (empresaNova) {
            std::optional<std::string> dada = parametros.razaoSocial;
            // dada always holds a value here. The callback is asked only when the parameter is
            // blank, and it may return nothing, which cancels the run below.
            if (Aparar(*dada).empty() && AoPedirRazaoSocial) {
                dada = AoPedirRazaoSocial(inscricao);
            }
            razao = dada ? EmMaiusculas(Aparar(*dada)) : std::string();
            if (razao.empty()) {
                Registrar("Importação cancelada: a empresa " + inscricao +
                          " não está no cadastro de empresas e nenhuma razão social foi informada.");
                // Returns with the default situation, Cancelada, before anything is written.
                return r;
            }
            // Checked before the transaction opens, so a name outside Windows-1252 stops the run
            // with nothing written.
            if (!CabeEmCp1252(razao)) {
                throw ErroGeral("A razão social \"" + razao +
                                "\" tem caracteres que o programa não grava (fora do Windows-1252).");
            }
        }
        const std::string oQue =
            ProdutosEInsumosLE(r.produtos, r.insumos) + " " +
            (arquivos.size() == 1 ? "do arquivo" : "dos " + std::to_string(arquivos.size()) + " arquivos");
        const std::string daEmpresa = "da empresa [" + inscricao + "] - [" + razao + "]";
        // Replacement applies only to a registered company that already has products or inputs.
        const bool substituir = !empresaNova && (EmpresaTemProdutos(inscricao) || EmpresaTemInsumos(inscricao));
        if (substituir) {
            const std::string tem = "A empresa " + inscricao + " já tem uma listagem de exportação, com " +
                                    Plural(QuantidadeProdutosEmpresa(inscricao), "produto", "produtos");
            // Recusar throws, so the run ends as Falhou with this text. Substituir passes both
            // tests and replaces without asking. When a listing is replaced, its own question
            // takes the place of the general confirmation.
            if (parametros.listagemExistente == TListagemExistente::Recusar) {
                throw ErroGeral(tem + ": a importação só a substitui quando o usuário pede.");
            }
            if (parametros.listagemExistente == TListagemExistente::Perguntar &&
                CaixaConfirmacao("Aviso", tem + ". Deseja substituí-la pelos " + oQue +
                                              "? A listagem atual será excluída.") != kBotaoSim) {
                Registrar("Importação cancelada: a listagem atual da empresa foi mantida.");
                return r;
            }
        } else if (parametros.perguntar &&
                   CaixaPergunta("Informação", "Deseja confirmar a importação dos " + oQue + " para a listagem " +
                                                   daEmpresa + "?") != kBotaoSim) {
            // Declining leaves the result as Cancelada.
            return r;
        }

        // Everything in one transaction: the company, the listing it had gone, the files' listing.
        Registrar("Gravando " + oQue + " na listagem " + daEmpresa + ".");
        // If a transaction is already open on the connection, the run joins it instead of starting
        // one, and still confirms or undoes it.
        if (!conexao_.EmTransacao()) {
            conexao_.IniciarTransacao();
        }
        if (empresaNova) {
            InsereEmpresa(inscricao, razao);
        }
        if (substituir) {
            // The codes are gathered from both tables first. For each code, the inputs are deleted
            // before the product, and then ExcluiErrosProduto runs for the same code.
            for (const int32_t codigo : CodigosDaListagem(conexao_, inscricao)) {
                const std::string codProd = std::to_string(codigo);
                ExcluiInsumosProduto(inscricao, codProd);
                ExcluiProduto(inscricao, codProd);
                ExcluiErrosProduto(inscricao, codProd);
            }
        }
        Gravar(arquivos, fornecedor, r);
        // Record failures undo everything, including the company insert and the deletions, and
        // then the refusal is reported.
        if (!r.falhas.empty()) {
            conexao_.DesfazerTransacao();
            return recusar();
        }
        conexao_.ConfirmarTransacao();
    } catch (const std::exception& e) {
        r.situacao = TSituacaoImportacaoLE::Falhou;
        r.mensagem = e.what();
        // The engine may have ended the transaction itself (a full disk, for instance).
        if (conexao_.EmTransacao()) {
            try {
                conexao_.DesfazerTransacao();
            } catch (const std::exception&) {
                // The error that stopped the import is the one the user must see.
            }
        }
        CaixaErroOperacao(r.mensagem);
        return r;
    }
    // Reached only on success. One log line is written per file, newest first, such as "a.txt: ...
    // (produtos 1, 2, 4-9); o produto 12 veio de um arquivo mais novo."
    for (const TFornecimentoLE& f : r.fornecimentos) {
        std::string linha = f.arquivo + ": " + ProdutosEInsumosLE(static_cast<int64_t>(f.produtos.size()), f.insumos);
        if (!f.produtos.empty()) {
            linha += " (" + std::string(f.produtos.size() == 1 ? "produto " : "produtos ") +
                     FaixasDeCodigos(f.produtos) + ")";
        }
        if (!f.substituidos.empty()) {
            linha += f.substituidos.size() == 1 ? "; o produto " + FaixasDeCodigos(f.substituidos) + " veio"
                                                : "; os produtos " + FaixasDeCodigos(f.substituidos) + " vieram";
            linha += " de um arquivo mais novo";
        }
        Registrar(linha + ".");
    }
    Registrar("Fim da Importação.");
    r.situacao = TSituacaoImportacaoLE::Concluida;
    CaixaInformacao("Informação", "Operação realizada com sucesso!");
    return r;
}
