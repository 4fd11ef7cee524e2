// The listing on a PostgreSQL server against a bare libpq floor of the same work, measured in the
// same run, with the same work on the listing file (the embedded engine) beside it. The run starts a
// server of its own (a cluster in a temporary folder, on a Unix socket only) and stops it at the end.
//  - The export of 300 x 100 and PRODUTOS x 100 (the listing of GeracaoLE_bench): the send run, only
//    generating, against two prepared reads per product (its row, its inputs' rows, every value as
//    text) and the same bytes written product by product, forced onto the disk and renamed; the two
//    take turns PARES times in one folder, each first deleting the other's file.
//  - The import of LINHAS own-structure lines with 500, 20 and 1 NCM codes into an empty product,
//    against the file read and cut as the import reads it and one prepared INSERT per line in one
//    transaction.
//  - The listing browser's Localizar with 10,000 products, at the level of the core (the window's Qt
//    model on top of it is UConsultaLE_bench's): the list statement on the list query and every cell
//    read as text, and the count of the company's products; against the same statement as the
//    engine writes it for the server, prepared once, its rows copied as texts.
// Elapsed times only: the server's work is done in its own processes, outside this one's CPU time.
//
// Usage: Servidor_bench [PRODUTOS [LINHAS [PARES]]]     (PRODUTOS 0 leaves out the larger export)

#include "ApoioBench.h"
#include "ApoioImportacao.h"
#include "apoio/ServidorPostgres.h"
#include "dados/DialetoJet.h"
#include "dados/InfoGerais.h"
#include "dados/SQLListas.h"
#include "dados/SelAccessUsoGeral.h"
#include "dados/motor/MotorPostgres.h"

#include <libpq-fe.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using namespace listagem_grande;

namespace {

constexpr const char* kEmpresa = "200123456";

// A bare libpq connection with its prepared statements, every value sent and read as text.
class Libpq {
public:
    explicit Libpq(const std::string& conexao) : conexao_(PQconnectdb(conexao.c_str())) {
        if (PQstatus(conexao_) != CONNECTION_OK) {
            throw std::runtime_error(PQerrorMessage(conexao_));
        }
    }
    ~Libpq() { PQfinish(conexao_); }
    Libpq(const Libpq&) = delete;
    Libpq& operator=(const Libpq&) = delete;

    void Executar(const char* sql) { Conferir(PQexec(conexao_, sql)); }

    // `sql` with its "?" markers numbered as the server wants them ($1, $2...).
    void Preparar(const std::string& nome, const std::string& sql) {
        std::string numerado;
        int marcador = 0;
        for (const char letra : sql) {
            numerado += letra == '?' ? "$" + std::to_string(++marcador) : std::string(1, letra);
        }
        Conferir(PQprepare(conexao_, nome.c_str(), numerado.c_str(), 0, nullptr));
    }

    // Runs a prepared statement; `linha` sees each row's values, as texts.
    template <typename Linha>
    void ExecutarPreparado(const std::string& nome, const std::vector<std::string>& valores, Linha&& linha) {
        std::vector<const char*> ponteiros;
        for (const std::string& v : valores) {
            ponteiros.push_back(v.c_str());
        }
        PGresult* resultado =
            PQexecPrepared(conexao_, nome.c_str(), int(ponteiros.size()), ponteiros.data(), nullptr, nullptr, 0);
        Conferir(resultado, false);
        for (int l = 0; l < PQntuples(resultado); ++l) {
            linha(resultado, l);
        }
        PQclear(resultado);
    }

    void ExecutarPreparado(const std::string& nome, const std::vector<std::string>& valores) {
        ExecutarPreparado(nome, valores, [](PGresult*, int) {});
    }

private:
    void Conferir(PGresult* resultado, bool liberar = true) {
        const ExecStatusType estado = PQresultStatus(resultado);
        if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) {
            const std::string erro = PQresultErrorMessage(resultado);
            PQclear(resultado);
            throw std::runtime_error(erro);
        }
        if (liberar) {
            PQclear(resultado);
        }
    }

    PGconn* conexao_;
};

// A new listing database with the program's schema: on the server, or a listing file in `pasta`.
std::string NovoBancoServidor() {
    ServidorPostgres& servidor = ServidorPostgres::DaExecucao();
    return servidor.Conexao(servidor.CriarBancoDaListagem());
}

std::string NovoBancoArquivo(const fs::path& pasta) {
    static int sequencia = 0;
    const std::string arquivo = (pasta / ("listagem" + std::to_string(++sequencia) + ".db")).string();
    TConexao conexao;
    conexao.Criar(arquivo, kSenhaBanco);
    CriarEsquema(conexao);
    return arquivo;
}

template <typename Preenchimento> void Preencher(const std::string& local, Preenchimento&& preencher) {
    TConexao conexao;
    conexao.Abrir(local, kSenhaBanco);
    preencher(conexao);
}

void Relatar(const char* nome, double tempo, double piso, double arquivo) {
    std::printf("%-46s %9.3f s %9.3f s %7.2fx", nome, tempo, piso, tempo / piso);
    if (arquivo > 0) {
        std::printf(" %9.3f s %7.2fx", arquivo, tempo / arquivo);
    }
    std::printf("\n");
}

void Cabecalho(const char* titulo) {
    std::printf("\n%-46s %11s %11s %8s %11s %8s\n", titulo, "servidor", "piso libpq", "razão", "arquivo", "x arquivo");
}

// The export of `produtos` x 100 on the server against its floor, and on a listing file.
void Exportacao(const fs::path& pasta, int produtos, int pares) {
    const std::string servidor = NovoBancoServidor();
    const std::string arquivo = NovoBancoArquivo(pasta);
    for (const std::string& local : {servidor, arquivo}) {
        Preencher(local, [&](TConexao& c) { PreencherListagem(c, produtos, 100, 500); });
    }
    const fs::path saida = pasta / "saida";
    fs::create_directories(saida);

    fs::path gerado;
    Medida noArquivo;
    {
        Geracao geracao(arquivo, produtos, saida);
        geracao.Gerar({}, gerado);
        noArquivo = geracao.Gerar(gerado, gerado);
    }
    Geracao geracao(servidor, produtos, saida);
    geracao.Gerar(gerado, gerado);
    std::string bytes;
    {
        std::ifstream entrada(gerado, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(entrada), {});
    }
    Libpq piso(servidor);
    piso.Preparar("produto", kLeituraProduto);
    piso.Preparar("insumos", kLeituraInsumos);
    const auto ler = [&](int produto) {
        size_t lidos = 0;
        const auto somar = [&lidos](PGresult* r, int l) {
            for (int c = 0; c < PQnfields(r); ++c) {
                lidos += size_t(PQgetlength(r, l, c));
            }
        };
        piso.ExecutarPreparado("produto", {kEmpresa, std::to_string(produto)}, somar);
        piso.ExecutarPreparado("insumos", {kEmpresa, std::to_string(produto)}, somar);
        return lidos;
    };
    const fs::path copia = saida / "copia.TXT";
    std::vector<Medida> geracoes;
    std::vector<Medida> pisos;
    for (int par = 0; par < pares; ++par) {
        pisos.push_back(Medir([&] {
            fs::remove(gerado);
            GravarPorProduto(bytes, copia, ler);
        }));
        geracoes.push_back(geracao.Gerar(copia, gerado));
    }
    fs::remove(gerado);
    const std::string nome =
        "exportação " + std::to_string(produtos) + " x 100 (" + std::to_string(bytes.size() / 1024) + " KiB)";
    Relatar(nome.c_str(), Mediana(geracoes).tempo, Mediana(pisos).tempo, noArquivo.tempo);
}

// The import of `linhas` lines over `ncms` NCM codes into an empty product, on the server against
// its floor, and on a listing file.
void Importacao(const fs::path& pasta, int linhas, int ncms) {
    using namespace estrutura_propria;
    const fs::path arquivoTexto = pasta / "insumos.txt";
    {
        std::ofstream saida(arquivoTexto, std::ios::binary);
        for (int i = 0; i < linhas; ++i) {
            saida << Utf8ParaCp1252(Linha(Gerar(i, "arq", ncms))) << "\r\n";
        }
    }
    double tempos[2] = {};
    const std::string servidor = NovoBancoServidor();
    const std::string arquivo = NovoBancoArquivo(pasta);
    int lado = 0;
    for (const std::string& local : {servidor, arquivo}) {
        TConexao c;
        c.Abrir(local, kSenhaBanco);
        Preparar(c, ncms);
        CriarInfoGerais(&c);
        tempos[lado++] = Medir([&] { Importar(c, arquivoTexto, "1"); }).tempo;
    }

    Libpq piso(servidor);
    piso.Preparar("insumo", "INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, "
                            "exp_ncmins, exp_coeftec, exp_detinsvlt, exp_descins, ins_codemp, exp_espetec) "
                            "VALUES (?, 3, ?, ?, ?, ?, ?, NULLIF(?, ''), ?, ?, ?)");
    const double limite =
        Medir([&] {
            piso.Executar("BEGIN");
            int codigo = 0;
            LerInsumos(arquivoTexto, [&](const Insumo& r) {
                char coeficiente[40];
                std::snprintf(coeficiente, sizeof coeficiente, "%.17g", r.coeficiente);
                piso.ExecutarPreparado("insumo", {kInscricao, std::to_string(++codigo), r.unidade, r.tipo, r.ncm,
                                                  coeficiente, r.detalhe, r.descricao, r.codEmpresa, r.especificacao});
            });
            piso.Executar("COMMIT");
        }).tempo;
    const std::string nome = "importação " + std::to_string(linhas) + " linhas, " + std::to_string(ncms) + " NCM";
    Relatar(nome.c_str(), tempos[0], limite, tempos[1]);
}

// The browser's Localizar over `produtos` products, at the level of the core: the median of seven.
double Localizar(const std::string& local) {
    setenv("KORVEX_BANCO", local.c_str(), 1);
    dm_DatConn = std::make_unique<Tdm_DatConn>();
    if (!dm_DatConn->Conectar()) {
        throw std::runtime_error("não foi possível conectar ao banco");
    }
    std::vector<Medida> medidas;
    size_t celulas = 0;
    for (int rodada = 0; rodada < 7; ++rodada) {
        medidas.push_back(Medir([&] {
            std::vector<std::vector<std::string>> linhas;
            TConsulta& consulta = AbrirLista(SQLProdutosEmpresa(kEmpresa));
            for (; !consulta.Fim(); consulta.Proximo()) {
                auto& linha = linhas.emplace_back();
                for (int c = 0; c < consulta.QuantidadeCampos(); ++c) {
                    linha.push_back(consulta.Texto(c));
                }
            }
            consulta.Fechar();
            celulas = linhas.size() * (linhas.empty() ? 0 : linhas[0].size());
            QuantidadeProdutosEmpresa(kEmpresa, &dm_DatConn->adocon_korvex);
        }));
    }
    dm_DatConn.reset();
    if (celulas == 0) {
        throw std::runtime_error("a lista do navegador veio vazia");
    }
    return Mediana(medidas).tempo;
}

void Navegador(const fs::path& pasta, int produtos) {
    const std::string servidor = NovoBancoServidor();
    const std::string arquivo = NovoBancoArquivo(pasta);
    for (const std::string& local : {servidor, arquivo}) {
        Preencher(local, [&](TConexao& c) { PreencherNavegador(c, produtos, 2000); });
    }
    const double noServidor = Localizar(servidor);
    const double noArquivo = Localizar(arquivo);

    const SQLTraduzido sql = TraduzirSQL(SQLProdutosEmpresa(kEmpresa), SaidaPostgres());
    std::vector<std::string> valores;
    for (const ParametroSQL& parametro : sql.parametros) {
        valores.push_back(std::visit(
            [](const auto& v) -> std::string {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    return v;
                } else {
                    return std::to_string(v);
                }
            },
            parametro));
    }
    Libpq piso(servidor);
    piso.Preparar("lista", sql.texto);
    std::vector<Medida> medidas;
    for (int rodada = 0; rodada < 7; ++rodada) {
        medidas.push_back(Medir([&] {
            std::vector<std::vector<std::string>> linhas;
            piso.ExecutarPreparado("lista", valores, [&](PGresult* r, int l) {
                auto& linha = linhas.emplace_back();
                for (int c = 0; c < PQnfields(r); ++c) {
                    linha.emplace_back(PQgetvalue(r, l, c), size_t(PQgetlength(r, l, c)));
                }
            });
        }));
    }
    const std::string nome = "navegador: Localizar, " + std::to_string(produtos) + " produtos";
    Relatar(nome.c_str(), noServidor, Mediana(medidas).tempo, noArquivo);
    std::printf("    (meta < 100 ms no servidor: %s)\n", noServidor < 0.1 ? "atingida" : "NÃO atingida");
}

} // namespace

int main(int argc, char* argv[]) {
    const int produtos = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int linhas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20000;
    const int pares = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    CaixasSilenciosas caixas;
    DefinirCaixasMensagem(&caixas);

    std::string modelo = (fs::temp_directory_path() / "korvex-bench-XXXXXX").string();
    if (!mkdtemp(modelo.data())) {
        return 1;
    }
    const fs::path pasta = modelo;
    setenv("KORVEX_RAIZ", pasta.c_str(), 1);
    fs::create_directories(CaminhoArquivoReferencia().parent_path());
    std::ofstream(CaminhoArquivoReferencia()) << "";
    int resultado = 0;
    try {
        std::printf("Servidor PostgreSQL próprio num soquete Unix; piso: libpq com instruções preparadas.\n");
        std::printf("Tempos decorridos (medianas de %d pares na exportação, de 7 no navegador).\n", pares);
        Cabecalho("trabalho");
        Exportacao(pasta, 300, pares);
        if (produtos > 0 && produtos != 300) {
            Exportacao(pasta, produtos, pares);
        }
        for (const int ncms : {500, 20, 1}) {
            Importacao(pasta, linhas, ncms);
        }
        Navegador(pasta, 10000);
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << std::endl;
        resultado = 1;
    }
    fs::remove_all(pasta);
    return resultado;
}
