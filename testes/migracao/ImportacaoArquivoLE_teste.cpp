/*
 * Exercises TImportacaoArquivoLE directly on a connection. Each test writes LE files from a
 * listing built by CriarListagemGrande, empties or changes the database, imports the files and
 * compares every listing row with what it expects. The import reports through four callbacks that
 * the fixture records: log lines, the progress maximum and steps, and requests for the company
 * name. Its questions and messages go through CaixasRoteiro, whose scripted answers decide the
 * confirmations. Files are combined product by product using the moment in their names, and a
 * failure in any file refuses the whole import, leaving the listing and the transaction state as
 * they were.
 */
#include "apoio/AmbienteTeste.h"
#include "apoio/ListagemGrande.h"
#include "comum/CaixasRoteiro.h"
#include "dados/BancoDados.h"
#include "dados/InfoGerais.h"
#include "migracao/ImportacaoArquivoLE.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The company of every generated file; the expected texts below spell it as 200345678.
const std::string kInscricao = kInscricaoListagemGrande;

// Joins "LE", the registration and the stamp into a file name. For example,
// NomeLE("07NOV2018143005") gives LE20034567807NOV2018143005.TXT, and the log later shows that
// stamp as 07/11/2018 14:30:05.
std::string NomeLE(const std::string& carimbo, const std::string& inscricao = kInscricao) {
    return "LE" + inscricao + carimbo + ".TXT";
}

class ImportacaoArquivoLETeste : public ::testing::Test {
protected:
    // Every test starts with the reference tables and a listing of 4 products of 6 inputs each, 24
    // inputs in all, which is where the counts in the expected messages come from.
    void SetUp() override {
        ambiente.Conectar(conexao);
        CriarInfoGerais(&conexao);
        CriarReferenciasListagemGrande(conexao);
        CriarListagemGrande(conexao, 4, 6);
        // Each callback only records what the import passes, so tests can compare the log lines,
        // the progress maximum and the number of steps.
        importacao.AoRegistrar = [this](const std::string& linha) { log.push_back(linha); };
        importacao.AoIniciarProgresso = [this](int maximo) { progresso = maximo; };
        importacao.AoAvancarProgresso = [this] { ++passos; };
        // Records every request for the company's name and answers with razao, so resetting razao
        // makes the import get no name.
        importacao.AoPedirRazaoSocial = [this](const std::string& inscricao) -> std::optional<std::string> {
            pedidas.push_back(inscricao);
            return razao;
        };
    }

    // The file of the listing as it is now (or of the products asked for), under that name.
    fs::path Gerar(const std::string& nome, std::optional<std::vector<int32_t>> produtos = std::nullopt) {
        // Written under the environment root with the caller's name, since the name carries the
        // moment the import uses to order files.
        const fs::path caminho = ambiente.Raiz() / nome;
        GravarArquivoLE(conexao, caminho, kInscricao, std::move(produtos));
        return caminho;
    }

    // Removes the company with its listing: the database a migrating company starts with.
    void EsvaziarListagem() {
        // Inputs first, then products, then companies, so children go before parents.
        conexao.Executar("DELETE FROM KX_EXPINSUMO");
        conexao.Executar("DELETE FROM KX_EXPPRODUTO");
        conexao.Executar("DELETE FROM KX_EMPRESA");
    }

    // Every row of the company's listing and its name, to see that nothing changed.
    std::string Listagem() {
        // Concatenates every column of every row, each followed by '|', with one line per row. Two
        // calls are equal only when all three tables hold the same rows in the same key order.
        std::string texto;
        TConsulta consulta(&conexao);
        for (const char* sql :
             {"SELECT * FROM KX_EMPRESA ORDER BY emp_inscvlt", "SELECT * FROM KX_EXPPRODUTO ORDER BY exp_codprod",
              "SELECT * FROM KX_EXPINSUMO ORDER BY exp_codprod, exp_codins"}) {
            for (consulta.Abrir(sql); !consulta.Fim(); consulta.Proximo()) {
                for (int c = 0; c < consulta.QuantidadeCampos(); ++c) {
                    texto += consulta.Texto(c) + "|";
                }
                texto += "\n";
            }
        }
        return texto;
    }

    std::string Valor(const std::string& sql) {
        TConsulta consulta(&conexao);
        consulta.Abrir(sql);
        // Returns an empty string when the query gives no row.
        return consulta.Vazia() ? std::string() : consulta.Texto(0);
    }

    // Appends the paths after any files the caller already set in parametros.arquivos, then runs a
    // single import.
    TResultadoImportacaoLE Importar(std::vector<fs::path> arquivos, TParametrosImportacaoLE parametros = {}) {
        for (const fs::path& a : arquivos) {
            parametros.arquivos.push_back(a.string());
        }
        return importacao.Importar(parametros);
    }

    AmbienteTeste ambiente;
    CaixasRoteiro caixas;
    TConexao conexao;
    // Declared after conexao because members are initialized in declaration order and the import
    // is built on the connection.
    TImportacaoArquivoLE importacao{conexao};
    std::vector<std::string> log;
    std::vector<std::string> pedidas;
    // Given in lowercase, so the capitals in the expected messages show how the import normalizes
    // the name.
    std::optional<std::string> razao = "motores da amazônia s.a.";
    // Stays at -1 if AoIniciarProgresso is never called.
    int progresso = -1;
    int passos = 0;
};

TEST_F(ImportacaoArquivoLETeste, ListagemVaziaRecebeOArquivoEGeraDeNovoAsMesmasLinhas) {
    const fs::path arquivo = Gerar(NomeLE("07NOV2018143005"));
    EsvaziarListagem();

    // Without the company's name nothing happens.
    razao.reset();
    // With razao empty, the name request gets no answer, the import is cancelled and no box is
    // shown.
    EXPECT_EQ(Importar({arquivo}).situacao, TSituacaoImportacaoLE::Cancelada);
    EXPECT_EQ(Listagem(), "");
    EXPECT_TRUE(caixas.Mostradas().empty());

    // Padded and in lowercase; the name stored and shown is trimmed and in capitals.
    razao = "  motores da amazônia s.a. ";
    caixas.Responder(kBotaoSim);
    log.clear();
    const TResultadoImportacaoLE r = Importar({arquivo});
    ASSERT_EQ(r.situacao, TSituacaoImportacaoLE::Concluida) << r.mensagem;
    // Two requests: one from the cancelled import and one from this one.
    EXPECT_EQ(pedidas, (std::vector<std::string>{kInscricao, kInscricao}));
    EXPECT_EQ(caixas.Mostradas(),
              (std::vector<CaixaMostrada>{
                  {TipoCaixa::Pergunta, "Informação",
                   "Deseja confirmar a importação dos 4 produtos e 24 insumos do arquivo para a listagem da empresa "
                   "[200345678] - [MOTORES DA AMAZÔNIA S.A.]?"},
                  {TipoCaixa::Informacao, "Informação", "Operação realizada com sucesso!"},
              }));
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Início da Importação dos arquivos LE.",
                       "Arquivo " + arquivo.filename().string() +
                           " (gerado em 07/11/2018 14:30:05): 4 produtos e 24 insumos.",
                       "Gravando 4 produtos e 24 insumos do arquivo na listagem da empresa [200345678] - [MOTORES DA "
                       "AMAZÔNIA S.A.].",
                       arquivo.filename().string() + ": 4 produtos e 24 insumos (produtos 1-4).",
                       "Fim da Importação.",
                   }));
    // Progress starts with a maximum of 4 and advances one step per product.
    EXPECT_EQ(progresso, 4);
    EXPECT_EQ(passos, 4);
    // The import closes its transaction once it has committed.
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(Valor("SELECT emp_razao FROM KX_EMPRESA"), "MOTORES DA AMAZÔNIA S.A.");

    // Generated again from what was stored, the file has the same lines, codes included.
    EXPECT_EQ(LinhasDoArquivo(Gerar("de novo.TXT")), LinhasDoArquivo(arquivo));
}

// The listing of the benchmark, smaller: 40 products of 30 inputs with every field at its longest.
TEST_F(ImportacaoArquivoLETeste, ListagemMaiorVaiEVoltaPeloArquivo) {
    EsvaziarListagem();
    // 40 products of 30 inputs give the 1200 inputs that r.insumos checks.
    CriarListagemGrande(conexao, 40, 30);
    const fs::path arquivo = Gerar(NomeLE("07NOV2018143005"));
    EsvaziarListagem();
    TParametrosImportacaoLE parametros;
    // The name comes from the parameters and no confirmation is asked for, so this import needs no
    // scripted answer.
    parametros.perguntar = false;
    parametros.razaoSocial = "MOTORES DA AMAZÔNIA S.A.";
    const TResultadoImportacaoLE r = Importar({arquivo}, parametros);
    ASSERT_EQ(r.situacao, TSituacaoImportacaoLE::Concluida) << r.mensagem;
    EXPECT_EQ(r.insumos, 40 * 30);
    EXPECT_EQ(LinhasDoArquivo(Gerar("de novo.TXT")), LinhasDoArquivo(arquivo));
}

TEST_F(ImportacaoArquivoLETeste, ProdutoEmVariosArquivosVemDoMaisNovo) {
    // Compared as text, 31DEZ2018235959 sorts after 01JAN2019000000 yet is the earlier moment, so
    // the expected outcome depends on the stamps being read as dates.
    const fs::path antigo = Gerar(NomeLE("31DEZ2018235959"));
    // Products 2 and 3 are changed before the newer file is written with just those two, so the
    // expected listing holds revised values that only the newer file carries.
    conexao.Executar("UPDATE KX_EXPPRODUTO SET exp_modprod = 'MODELO REVISTO' WHERE exp_codprod = 2");
    conexao.Executar("UPDATE KX_EXPINSUMO SET exp_coeftec = 2.5 WHERE exp_codprod = 3");
    const fs::path novo = Gerar(NomeLE("01JAN2019000000"), std::vector<int32_t>{3, 2});
    const std::string esperada = Listagem();
    EsvaziarListagem();

    caixas.Responder(kBotaoSim);
    // The order in which the files are given does not matter; the same file twice counts once.
    const TResultadoImportacaoLE r = Importar({antigo, novo, antigo});
    ASSERT_EQ(r.situacao, TSituacaoImportacaoLE::Concluida) << r.mensagem;
    EXPECT_EQ(Listagem(), esperada);
    // One entry per file, newest first. novo supplies 3 and 2 in its own order; antigo supplies 1
    // and 4 and lists 2 and 3 as replaced.
    ASSERT_EQ(r.fornecimentos.size(), 2u);
    EXPECT_EQ(r.fornecimentos[0].arquivo, novo.filename().string());
    EXPECT_EQ(r.fornecimentos[0].produtos, (std::vector<int32_t>{3, 2}));
    EXPECT_EQ(r.fornecimentos[1].produtos, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(r.fornecimentos[1].substituidos, (std::vector<int32_t>{2, 3}));
    EXPECT_THAT(log, Contains(antigo.filename().string() +
                              ": 2 produtos e 12 insumos (produtos 1, 4); os produtos 2, 3 vieram de um arquivo mais "
                              "novo."));
    EXPECT_THAT(log, Contains("O arquivo " + antigo.string() + " foi informado mais de uma vez; vale uma vez só."));

    // Without the moment in their names, two files of one product cannot be ordered.
    EsvaziarListagem();
    // Renaming drops the stamp, so antigo.TXT and novo both hold products 2 and 3 and neither can
    // be called newer.
    fs::rename(antigo, ambiente.Raiz() / "antigo.TXT");
    caixas.Limpar();
    const TResultadoImportacaoLE semMomento = Importar({ambiente.Raiz() / "antigo.TXT", novo});
    EXPECT_EQ(semMomento.situacao, TSituacaoImportacaoLE::Recusada);
    ASSERT_EQ(semMomento.falhas.size(), 1u);
    EXPECT_THAT(semMomento.falhas[0].Texto(),
                StartsWith("antigo.TXT, linha 9: o produto 2 está também no arquivo " + novo.filename().string() +
                           ", e não há como saber qual dos dois é o mais novo"));
    // The import is refused with a single failure, and the emptied listing stays empty.
    EXPECT_EQ(Listagem(), "");
}

// The line of a product (codIns 0) or of an input in an export file.
int LinhaDe(const fs::path& arquivo, int codProd, int codIns = 0) {
    const std::vector<std::string> linhas = LinhasDoArquivo(arquivo);
    for (size_t k = 0; k < linhas.size(); ++k) {
        const std::string& l = linhas[k];
        if (l[0] == (codIns ? 'I' : 'P') && std::stoi(l.substr(10, 4)) == codProd &&
            (!codIns || std::stoi(l.substr(14, 5)) == codIns)) {
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

TEST_F(ImportacaoArquivoLETeste, CadaFalhaDeCadaArquivoEListadaENadaEGravado) {
    // An older file holds product 1, which the listing later numbered 9: the same product twice.
    const fs::path antigo = Gerar(NomeLE("01JAN2018000000"), std::vector<int32_t>{1});
    // Renumbering product 1 as 9 after antigo is written leaves the newer file with product 9
    // while antigo still has product 1. The import reports this as a product already registered.
    conexao.Executar("UPDATE KX_EXPPRODUTO SET exp_codprod = 9 WHERE exp_codprod = 1");
    conexao.Executar("UPDATE KX_EXPINSUMO SET exp_codprod = 9 WHERE exp_codprod = 1");
    // Input 6 of product 2 repeats input 2 (both national).
    for (const char* coluna : {"exp_ncmins", "exp_descins", "exp_espetec"}) {
        // Copies the NCM, description and specification of input 2 onto input 6 of product 2, so
        // the two rows duplicate each other.
        conexao.Executar(std::string("UPDATE KX_EXPINSUMO SET ") + coluna + " = (SELECT " + coluna +
                         " FROM KX_EXPINSUMO WHERE exp_codprod = 2 AND exp_codins = 2) WHERE exp_codprod = 2 AND "
                         "exp_codins = 6");
    }
    const fs::path novo = Gerar(NomeLE("01JAN2019000000"));
    EsvaziarListagem();
    // The reference tables changed since: unit 4 (product 3's, and input 3's of every product) and
    // the NCM code of the inputs 5 are gone.
    conexao.Executar("DELETE FROM KXUNIDADES WHERE codunid = '4'");
    conexao.Executar("DELETE FROM PRJ_NCM WHERE ncm_codigo = '39260005'");
    const std::string antes = Listagem();

    caixas.Responder(kBotaoSim);
    // novo is given first, yet antigo's failures are expected too, so every file is checked in
    // full instead of the import stopping at the first failure.
    const TResultadoImportacaoLE r = Importar({novo, antigo});
    ASSERT_EQ(r.situacao, TSituacaoImportacaoLE::Recusada) << r.mensagem;
    std::vector<std::string> falhas;
    for (const TFalhaArquivoLE& f : r.falhas) {
        falhas.push_back(f.Texto());
    }
    const std::string semUnidade = "Erro no Código da Unidade! O Insumo está sem o código de sua Unidade!";
    const std::string semNCM = "Erro no Código NCM! O Insumo está sem o código NCM!";
    std::vector<std::string> esperadas;
    const auto esperar = [&](const fs::path& arquivo, int codProd, int codIns, const std::string& mensagem) {
        esperadas.push_back(arquivo.filename().string() + ", linha " +
                            std::to_string(LinhaDe(arquivo, codProd, codIns)) + ": produto " + std::to_string(codProd) +
                            (codIns ? ", insumo " + std::to_string(codIns) : "") + ": " + mensagem);
    };
    // Inputs 3 and 5 fail for each of the four products in novo, giving 8 failures. Adding product
    // 3's own unit, the repeated input, and antigo's product 1 with its inputs 3 and 5 gives 8 + 1
    // + 1 + 3 = 13, the count in the error message.
    for (const int produto : {9, 2, 3, 4}) {
        esperar(novo, produto, 3, semUnidade);
        esperar(novo, produto, 5, semNCM);
    }
    esperar(novo, 3, 0, "Erro no Código da Unidade! O Produto está sem o código de sua Unidade!");
    esperar(novo, 2, 6, "Erro no Insumo! Insumo JA cadastrado");
    esperar(antigo, 1, 0, "Erro no Produto! Produto JA cadastrado");
    esperar(antigo, 1, 3, semUnidade);
    esperar(antigo, 1, 5, semNCM);
    // Compared without order, since the message fixes only the count and the first failure.
    EXPECT_THAT(falhas, ::testing::UnorderedElementsAreArray(esperadas));

    // Nothing stayed: not the company, not one product.
    EXPECT_EQ(Listagem(), antes);
    // The refused import leaves no transaction open.
    EXPECT_FALSE(conexao.EmTransacao());
    EXPECT_EQ(caixas.Ultima().tipo, TipoCaixa::Erro);
    // The error box gives the count and quotes falhas[0], the first failure in the result.
    EXPECT_EQ(caixas.Ultima().texto, "Houve um erro ao executar esta operação! \n\n[A importação foi recusada: 13 "
                                     "falhas nos arquivos, e nenhum produto ou insumo foi gravado. A primeira: " +
                                         falhas[0] + "]");
    for (const std::string& falha : falhas) {
        EXPECT_THAT(log, Contains(falha));
    }
}

TEST_F(ImportacaoArquivoLETeste, ArquivosRuinsOuDeEmpresasDiferentesNaoGravamNada) {
    const fs::path bom = Gerar(NomeLE("01JAN2019000000"));
    EsvaziarListagem();
    const std::string antes = Listagem();
    // The same listing as another company's: every registration changed.
    std::string mesma, outra;
    // Builds two copies of the file: mesma puts CR LF back after each line, and outra also
    // overwrites characters 1 to 9, the registration, on every line not starting with 'V'.
    for (std::string linha : LinhasDoArquivo(bom)) {
        mesma += linha + "\r\n";
        if (linha[0] != 'V') {
            linha.replace(1, 9, "200999999");
        }
        outra += linha + "\r\n";
    }
    const fs::path deOutra = ambiente.Raiz() / NomeLE("02JAN2019000000", "200999999");
    std::ofstream(deOutra, std::ios::binary) << outra;
    const fs::path cortado = ambiente.Raiz() / NomeLE("03JAN2019000000");
    std::ofstream(cortado, std::ios::binary) << mesma.substr(0, 5000);

    const TResultadoImportacaoLE r = Importar({bom, deOutra, cortado});
    EXPECT_EQ(r.situacao, TSituacaoImportacaoLE::Recusada);
    // Two failures, cortado's first and then deOutra's. bom has none, yet nothing from it is
    // stored.
    ASSERT_EQ(r.falhas.size(), 2u);
    EXPECT_EQ(r.falhas[0].Texto(), cortado.filename().string() +
                                       ", linha 4: o arquivo termina no meio desta linha, sem o fim de linha CR LF: "
                                       "está incompleto, como fica um arquivo cujo envio ou cópia foi interrompido.");
    EXPECT_EQ(r.falhas[1].Texto(), deOutra.filename().string() + ": o arquivo é da empresa 200999999, e o arquivo " +
                                       bom.filename().string() +
                                       " é da empresa 200345678: importe os arquivos de uma empresa por vez.");
    EXPECT_EQ(Listagem(), antes);
    // The company name was never requested, and only one box was shown.
    EXPECT_TRUE(pedidas.empty());
    EXPECT_EQ(caixas.Mostradas().size(), 1u);
}

// What happens to a listing the company already has, by what the caller asked.
struct CasoExistente {
    const char* nome;
    // What the import does with a listing the company already has.
    TListagemExistente politica;
    // The scripted answer given to any box shown in this case.
    int resposta;
    TSituacaoImportacaoLE situacao;
    // Whether the listing afterwards equals the file's and KX_ERRO has been emptied.
    bool substituida;
};

TEST_F(ImportacaoArquivoLETeste, ListagemQueAEmpresaJaTemSoESubstituidaQuandoOUsuarioPede) {
    // The file holds only products 1 and 2, that is 2 products and 12 inputs.
    const fs::path arquivo = Gerar(NomeLE("01JAN2019000000"), std::vector<int32_t>{1, 2});
    conexao.Executar("DELETE FROM KX_EXPINSUMO WHERE exp_codprod > 2");
    conexao.Executar("DELETE FROM KX_EXPPRODUTO WHERE exp_codprod > 2");
    // The listing as the file would leave it, taken after products above 2 are removed.
    const std::string doArquivo = Listagem();
    // The company's listing: product 1 changed, product 7 not in the file and with an error row,
    // products 3 and 4 not in the file.
    const auto listagemAtual = [&] {
        // Rebuilt before each case, because the cases that substitute change the listing. The 4
        // generated products plus product 7 give the 5 products the message names.
        EsvaziarListagem();
        conexao.Executar("DELETE FROM KX_ERRO");
        CriarListagemGrande(conexao, 4, 6);
        conexao.Executar("UPDATE KX_EXPPRODUTO SET exp_modprod = 'OUTRO' WHERE exp_codprod = 1");
        conexao.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, "
                         "exp_codprodvlt, exp_tipoprodvlt, exp_modprod) VALUES ('200345678', 7, '1', '85010000', "
                         "'0500', '001', 'M7')");
        // An error row for product 7, which a replacement must delete along with the listing.
        conexao.Executar("INSERT INTO KX_ERRO (emp_inscvlt, exp_codprod) VALUES ('200345678', 7)");
        return Listagem();
    };

    const CasoExistente casos[] = {
        {"recusar", TListagemExistente::Recusar, kBotaoSim, TSituacaoImportacaoLE::Falhou, false},
        {"perguntar, não", TListagemExistente::Perguntar, kBotaoNao, TSituacaoImportacaoLE::Cancelada, false},
        {"perguntar, sim", TListagemExistente::Perguntar, kBotaoSim, TSituacaoImportacaoLE::Concluida, true},
        {"substituir", TListagemExistente::Substituir, kBotaoNao, TSituacaoImportacaoLE::Concluida, true},
    };
    for (const CasoExistente& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::string atual = listagemAtual();
        caixas.Limpar();
        // The default answers every box shown in this case.
        caixas.DefinirRespostaPadrao(caso.resposta);
        TParametrosImportacaoLE parametros;
        parametros.listagemExistente = caso.politica;
        const TResultadoImportacaoLE r = Importar({arquivo}, parametros);
        EXPECT_EQ(r.situacao, caso.situacao) << r.mensagem;
        EXPECT_EQ(Listagem(), caso.substituida ? doArquivo : atual);
        EXPECT_EQ(Valor("SELECT count(*) FROM KX_ERRO"), caso.substituida ? "0" : "1");
        // A company that already exists is never asked for its name.
        EXPECT_TRUE(pedidas.empty());
        const std::string tem = "A empresa 200345678 já tem uma listagem de exportação, com 5 produtos";
        if (caso.politica == TListagemExistente::Perguntar) {
            EXPECT_EQ(caixas.Mostradas().front(),
                      (CaixaMostrada{TipoCaixa::Confirmacao, "Aviso",
                                     tem + ". Deseja substituí-la pelos 2 produtos e 12 insumos do arquivo? A "
                                           "listagem atual será excluída."}));
        }
        if (caso.politica == TListagemExistente::Recusar) {
            // With Recusar, the import fails with a message that gives the existing listing's
            // product count and says replacement needs the user's request.
            EXPECT_EQ(r.mensagem, tem + ": a importação só a substitui quando o usuário pede.");
        }
    }
}

} // namespace
