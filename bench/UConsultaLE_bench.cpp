// The listing browser with a company of 10,000 listing products, against the floor of the
// same work measured in the same run:
//  - Localizar (list filled and painted) against reading the same rows of the same listing
//    statement with bare prepared statements on a connection of the same database;
//  - a click on a column heading (sorted and painted) against sorting the same column's
//    texts with the same comparison in a plain vector;
//  - opening a product's properties window (shown and painted) against showing the empty
//    frame window and running the same lookups with bare prepared statements.
// Each figure is the median of several rounds, elapsed and CPU time.
//
// Usage: UConsultaLE_bench [listing products] [zone products]
// Runs on the platform that QT_QPA_PLATFORM names: offscreen, or xcb under Xvfb to paint for real.

#include "ApoioBench.h"
#include "comum/CaixasMensagem.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/DatConn.h"
#include "dados/Esquema.h"
#include "dados/SQLListas.h"
#include "listagem/UConsultaLE.h"
#include "listagem/UPropriedadeProduto.h"
#include "ui/UControles.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "dados/motor/MotorSQLite.h"
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

namespace {

const char* const kEmpresa = "200123456";
constexpr int kRodadas = 7;

double MilissegundosCPU() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
}

// Medians of the rounds of a piece of work, in milliseconds: elapsed and CPU time (the
// machine is shared, so the CPU time is the steadier figure).
struct Medida {
    double tempo = 0;
    double cpu = 0;
};

Medida Mediana(const std::function<void()>& trabalho, int rodadas = kRodadas) {
    std::vector<double> tempos;
    std::vector<double> cpus;
    for (int i = 0; i < rodadas; ++i) {
        const auto inicio = Relogio::now();
        const double cpuInicio = MilissegundosCPU();
        trabalho();
        cpus.push_back(MilissegundosCPU() - cpuInicio);
        tempos.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count());
    }
    std::sort(tempos.begin(), tempos.end());
    std::sort(cpus.begin(), cpus.end());
    return {tempos[tempos.size() / 2], cpus[cpus.size() / 2]};
}

// Reads every row of a statement with bare prepared statements, each column as text.
size_t LerCru(sqlite3* banco, const std::string& sql) {
    sqlite3_stmt* comando = nullptr;
    if (sqlite3_prepare_v2(banco, sql.c_str(), -1, &comando, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(banco));
    }
    std::vector<std::vector<std::string>> linhas;
    const int colunas = sqlite3_column_count(comando);
    while (sqlite3_step(comando) == SQLITE_ROW) {
        std::vector<std::string> linha;
        for (int i = 0; i < colunas; ++i) {
            const auto* texto = sqlite3_column_text(comando, i);
            linha.emplace_back(texto ? reinterpret_cast<const char*>(texto) : "");
        }
        linhas.push_back(std::move(linha));
    }
    sqlite3_finalize(comando);
    return linhas.size();
}

// Runs `acao` on the modal window once it is up, from a timer.
void QuandoModal(std::function<void(QWidget*)> acao) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, acao] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            acao(modal);
        }
    });
    timer->start(0);
}

void Relatar(const char* nome, const Medida& medida, const Medida& piso, const char* nomePiso, double meta) {
    std::printf("%s (meta < %.0f ms: %s)\n", nome, meta, medida.tempo < meta ? "atingida" : "NÃO atingida");
    std::printf("    tempo %8.1f ms, CPU %8.1f ms\n", medida.tempo, medida.cpu);
    std::printf("    piso (%s): tempo %8.1f ms, CPU %8.1f ms\n", nomePiso, piso.tempo, piso.cpu);
    std::printf("    razão: tempo %5.1f, CPU %5.1f\n", medida.tempo / piso.tempo,
                medida.cpu / std::max(piso.cpu, 0.001));
}

} // namespace

int main(int argc, char* argv[]) {
    const int produtos = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int zona = argc > 2 ? std::atoi(argv[2]) : 2000;
    QApplication app(argc, argv);
    CaixasSilenciosas caixas;
    DefinirCaixasMensagem(&caixas);

    std::string modelo = (fs::temp_directory_path() / "korvex-bench-XXXXXX").string();
    if (!mkdtemp(modelo.data())) {
        return 1;
    }
    setenv("KORVEX_RAIZ", modelo.c_str(), 1);
    int resultado = 0;
    try {
        std::printf("Criando o banco: %d produtos da listagem sobre %d produtos da zona...\n", produtos, zona);
        {
            TConexao c;
            CriarBancoVazio(c);
            PreencherNavegador(c, produtos, zona);
        }
        dm_DatConn = std::make_unique<Tdm_DatConn>();
        if (!dm_DatConn->Conectar()) {
            throw std::runtime_error("não foi possível conectar ao banco");
        }
        TConexao crua;
        crua.Abrir(CaminhoBancoListagem().string(), kSenhaBanco);

        auto janela = std::make_unique<TFConsultaLE>();
        janela->show();
        if (!QTest::qWaitForWindowExposed(janela.get())) {
            throw std::runtime_error("a janela não apareceu");
        }
        janela->edtInscVlt->setText(kEmpresa);
        QTreeView* lista = janela->lvwProd;
        const QAbstractItemModel* linhasLista = lista->model();

        // Localizar.
        const Medida localizar = Mediana([&] {
            QTest::mouseClick(janela->botao5, Qt::LeftButton);
            janela->repaint();
        });
        const int linhas = linhasLista->rowCount();
        size_t linhasCruas = 0;
        const std::string sql = SQLProdutosEmpresa(kEmpresa);
        const Medida leituraCrua = Mediana([&] { linhasCruas = LerCru(BancoSQLite(crua.Motor()), sql); });
        std::printf("Linhas na lista: %d (leitura crua: %zu)\n", linhas, linhasCruas);

        // Sorting by a column heading (alternately ascending and descending).
        QHeaderView* cabecalho = lista->header();
        const QPoint titulo(cabecalho->sectionViewportPosition(TFConsultaLE::ColDescProduto) + 5,
                            cabecalho->height() / 2);
        const Medida ordenar = Mediana([&] {
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, titulo);
            janela->repaint();
        });
        std::vector<QString> textos;
        for (int i = 0; i < linhas; ++i) {
            textos.push_back(linhasLista->index(i, TFConsultaLE::ColDescProduto).data().toString());
        }
        QCollator colacao(QLocale(QLocale::Portuguese, QLocale::Brazil));
        colacao.setCaseSensitivity(Qt::CaseInsensitive);
        const Medida ordenarCru = Mediana([&] {
            std::vector<QString> copia = textos;
            std::reverse(copia.begin(), copia.end());
            std::stable_sort(copia.begin(), copia.end(),
                             [&](const QString& a, const QString& b) { return colacao.compare(a, b) < 0; });
        });

        // Opening a product's properties.
        lista->setCurrentIndex(linhasLista->index(linhas / 2, 0));
        int abertas = 0;
        const Medida abrir = Mediana([&] {
            QuandoModal([&abertas](QWidget* modal) {
                abertas += qobject_cast<TFPropriedadeProduto*>(modal) != nullptr;
                modal->repaint();
                modal->close();
            });
            QTest::mouseClick(janela->botao1, Qt::LeftButton);
        });
        if (abertas != kRodadas) {
            throw std::runtime_error("a janela de propriedades não abriu em cada rodada");
        }
        auto texto = [&](int coluna) { return linhasLista->index(linhas / 2, coluna).data().toString().toStdString(); };
        const std::string codigo = texto(TFConsultaLE::ColCodProdVlt);
        const std::string tipo = texto(TFConsultaLE::ColCodTipoProd);
        const std::string ncm = texto(TFConsultaLE::ColNCM);
        const std::string unidade = texto(TFConsultaLE::ColCodUnid);
        const std::vector<std::string> consultas = {
            "SELECT emp_razao FROM KX_EMPRESA WHERE emp_inscvlt = '200123456'",
            "SELECT nm_produto_xvm FROM T_PROXVM WHERE mid(cd_produto_xvm,1,4) = '" + codigo + "'",
            SQLTiposProduto(codigo),
            "SELECT ncm_descricao FROM PRJ_NCM_PROD_VLT A, PRJ_NCM B WHERE a.nps_ncm = b.ncm_codigo AND nps_ncm = '" +
                ncm + "' AND nps_codprod = '" + codigo + "' AND nps_codtipo = '" + tipo + "'",
            "SELECT uni_codigo FROM PRJ_NCM_PROD_VLT A, PRJ_NCM B WHERE a.nps_ncm = b.ncm_codigo AND nps_ncm = '" +
                ncm + "' AND nps_codprod = '" + codigo + "' AND nps_codtipo = '" + tipo + "'",
            "SELECT descunid FROM KXUNIDADES WHERE codunid = '1'",
            "SELECT ncm_descricao FROM PRJ_NCM WHERE ncm_codigo = '" + ncm + "'",
            "SELECT descunid FROM KXUNIDADES WHERE codunid = '" + unidade + "'",
        };
        const Medida abrirCru = Mediana([&] {
            TFModelPrincipal quadro; // the frame window alone
            QuandoModal([](QWidget* modal) {
                modal->repaint();
                modal->close();
            });
            quadro.exec();
            for (const std::string& consulta : consultas) {
                LerCru(BancoSQLite(crua.Motor()), consulta);
            }
        });

        std::printf("Plataforma: %s\n", qPrintable(QGuiApplication::platformName()));
        Relatar("Localizar (lista preenchida)", localizar, leituraCrua, "leitura crua", 50);
        Relatar("Ordenar por coluna", ordenar, ordenarCru, "ordenação do vetor", 50);
        Relatar("Abrir as propriedades do produto", abrir, abrirCru, "quadro vazio + consultas", 100);
        janela.reset();
        dm_DatConn.reset();
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << std::endl;
        resultado = 1;
    }
    fs::remove_all(modelo);
    return resultado;
}
