// The printed listing against the real limit of the same work, with the same library.
//
// A company with 1,000 products of 100 inputs each (specifications of about 200 characters) is
// written as the PDF report through the listing source. The limit reads the same rows with two
// prepared statements per product and draws the same texts with Qt's PDF writer in a bare loop:
// each text wrapped into its column by QPainter::drawText, a new page when the next row does not
// fit, nothing else (no header, no names of the codes, no second pass for "N de M"). Prints both
// times (elapsed and CPU), pages per second, their ratios, and the peak memory of each, measured
// from its own start (the report keeps one product at a time in memory, the rest in a temporary
// file, so its peak must not grow with the listing: compare it with the run of a tenth of the
// products).
//
// Usage: QT_QPA_PLATFORM=offscreen RelatorioListagemQt_bench [products] [inputs per product]

#include "ApoioBench.h"
#include "dados/DatConn.h"
#include "dados/FonteListagem.h"
#include "dados/motor/MotorSQLite.h"
#include "listagem/RelatorioListagemQt.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;
using namespace listagem_grande;

namespace {

// The process's peak memory is measured from here on.
void ZerarPico() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

long PicoDesdeZerarKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string linha; std::getline(status, linha);) {
        if (linha.starts_with("VmHWM:")) {
            return std::atol(linha.c_str() + 6);
        }
    }
    return -1;
}

struct Resultado {
    Medida medida;
    int paginas = 0;
    long pico = 0;
};

Resultado Relatorio(const fs::path& raiz, int produtos, const fs::path& destino) {
    setenv("KORVEX_RAIZ", raiz.c_str(), 1);
    dm_DatConn = std::make_unique<Tdm_DatConn>();
    if (!dm_DatConn->Conectar()) {
        throw std::runtime_error("não foi possível conectar ao banco");
    }
    Resultado r;
    ZerarPico();
    PedidoListagem pedido;
    pedido.inscricao = "200123456";
    // Every product, by its code: the listing has no reference tables for the product list to join.
    pedido.produtos.emplace();
    for (int p = 1; p <= produtos; ++p) {
        pedido.produtos->push_back(p);
    }
    r.medida = Medir([&] { r.paginas = GerarRelatorioPDF(pedido, destino.string()); });
    r.pico = PicoDesdeZerarKiB();
    dm_DatConn.reset();
    return r;
}

// A prepared statement over the rows of one product at a time, every column read as text.
class Leitura {
public:
    Leitura(sqlite3* banco, const char* sql) { sqlite3_prepare_v2(banco, sql, -1, &stmt_, nullptr); }
    ~Leitura() { sqlite3_finalize(stmt_); }
    bool Proxima() { return sqlite3_step(stmt_) == SQLITE_ROW; }
    QString Texto(int coluna) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, coluna)),
                                 sqlite3_column_bytes(stmt_, coluna));
    }
    void Ligar(int produto) {
        sqlite3_reset(stmt_);
        sqlite3_bind_text(stmt_, 1, "200123456", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt_, 2, produto);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The limit: the same texts wrapped into the same columns, a page after another.
Resultado Limite(const fs::path& raiz, int produtos, const fs::path& destino) {
    setenv("KORVEX_RAIZ", raiz.c_str(), 1);
    TConexao conexao;
    conexao.Abrir(CaminhoBancoListagem().string(), kSenhaBanco);
    Leitura produto(BancoSQLite(conexao.Motor()),
                    "SELECT exp_codprodvlt, exp_tipoprodvlt, exp_modprod, exp_ncmprod, codunid, "
                    "cus_codigo, mod_codemp FROM KX_EXPPRODUTO WHERE emp_inscvlt = ? AND "
                    "exp_codprod = ?");
    Leitura insumos(BancoSQLite(conexao.Motor()),
                    "SELECT exp_codins, exp_tipoins, exp_ncmins, exp_detinsvlt, exp_descins, exp_coeftec, codunid, "
                    "ins_codemp, exp_espetec FROM KX_EXPINSUMO WHERE emp_inscvlt = ? AND exp_codprod = ?");
    Resultado r;
    ZerarPico();
    r.medida = Medir([&] {
        QPdfWriter pdf(QString::fromStdString(destino.string()));
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 10, 12, 10),
                                      QPageLayout::Millimeter));
        QPainter pintor(&pdf);
        QFont fonte(QStringLiteral("DejaVu Sans"));
        fonte.setPointSizeF(7);
        pintor.setFont(fonte);
        const qreal mm = pdf.resolution() / 25.4;
        const qreal larguras[] = {10, 18, 15, 9, 56, 29, 22, 27};
        const qreal altura = pdf.height();
        qreal y = 0;
        r.paginas = 1;
        const auto Linha = [&](const std::vector<std::pair<qreal, qreal>>& colunas, const QStringList& textos) {
            qreal maior = 0;
            for (int c = 0; c < textos.size(); ++c) {
                const QRectF caixa = pintor.boundingRect(QRectF(colunas[c].first, 0, colunas[c].second, altura),
                                                         Qt::TextWordWrap, textos[c]);
                maior = std::max(maior, caixa.height());
            }
            if (y + maior > altura) {
                pdf.newPage();
                ++r.paginas;
                y = 0;
            }
            for (int c = 0; c < textos.size(); ++c) {
                pintor.drawText(QRectF(colunas[c].first, y, colunas[c].second, maior), Qt::TextWordWrap, textos[c]);
            }
            y += maior;
        };
        std::vector<std::pair<qreal, qreal>> colunas;
        qreal x = 0;
        for (const qreal largura : larguras) {
            colunas.push_back({x, largura * mm});
            x += largura * mm;
        }
        const std::vector<std::pair<qreal, qreal>> inteira = {{0, x}};
        const std::vector<std::pair<qreal, qreal>> especificacao = {{colunas[1].first, x - colunas[1].first}};
        for (int p = 1; p <= produtos; ++p) {
            produto.Ligar(p);
            for (; produto.Proxima();) {
                for (int c = 0; c < 7; ++c) {
                    Linha(inteira, {produto.Texto(c)});
                }
            }
            insumos.Ligar(p);
            while (insumos.Proxima()) {
                QStringList celulas;
                for (int c = 0; c < 8; ++c) {
                    celulas << insumos.Texto(c);
                }
                Linha(colunas, celulas);
                Linha(especificacao, {insumos.Texto(8)});
            }
        }
    });
    r.pico = PicoDesdeZerarKiB();
    return r;
}

} // namespace

int main(int argc, char* argv[]) {
    const int produtos = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int insumos = argc > 2 ? std::atoi(argv[2]) : 100;
    const int produtosPequeno = std::max(1, produtos / 10);
    QGuiApplication aplicacao(argc, argv);
    CaixasSilenciosas caixas;
    DefinirCaixasMensagem(&caixas);

    std::string modelo = (fs::temp_directory_path() / "korvex-bench-XXXXXX").string();
    if (!mkdtemp(modelo.data())) {
        return 1;
    }
    const fs::path base = modelo;
    int resultado = 0;
    try {
        std::cout << "Criando os bancos (" << produtosPequeno << " e " << produtos << " produtos de " << insumos
                  << " insumos)..." << std::endl;
        CriarBanco(base / "pequeno", produtosPequeno, insumos, 500);
        CriarBanco(base / "grande", produtos, insumos, 500);

        const Resultado pequeno = Relatorio(base / "pequeno", produtosPequeno, base / "pequeno.pdf");
        const Resultado relatorio = Relatorio(base / "grande", produtos, base / "relatorio.pdf");
        const Resultado limite = Limite(base / "grande", produtos, base / "limite.pdf");

        std::printf("Relatório: %d produtos de %d insumos, %d páginas, %ju bytes\n", produtos, insumos,
                    relatorio.paginas, std::uintmax_t(fs::file_size(base / "relatorio.pdf")));
        std::printf("                                  tempo       CPU   páginas/s   pico de memória\n");
        std::printf("Relatório (fonte da listagem)  %8.3f s %8.3f s %9.1f   %8ld KiB\n", relatorio.medida.tempo,
                    relatorio.medida.cpu, relatorio.paginas / relatorio.medida.tempo, relatorio.pico);
        std::printf("Limite: o mesmo texto num laço %8.3f s %8.3f s %9.1f   %8ld KiB\n", limite.medida.tempo,
                    limite.medida.cpu, limite.paginas / limite.medida.tempo, limite.pico);
        std::printf("  de QPdfWriter (%d páginas)\n", limite.paginas);
        std::printf("Razão relatório / limite       %8.2f   %8.2f   %9.2f   %8.2f\n",
                    relatorio.medida.tempo / limite.medida.tempo, relatorio.medida.cpu / limite.medida.cpu,
                    (relatorio.paginas / relatorio.medida.tempo) / (limite.paginas / limite.medida.tempo),
                    double(relatorio.pico) / double(limite.pico));
        std::printf("Pico de memória do relatório de %d produtos: %ld KiB (%d páginas em %.3f s)\n", produtosPequeno,
                    pequeno.pico, pequeno.paginas, pequeno.medida.tempo);
    } catch (const std::exception& e) {
        std::cerr << "Erro: " << e.what() << std::endl;
        resultado = 1;
    }
    fs::remove_all(base);
    return resultado;
}
