#pragma once
// TFMenu, the program's main window: a picture menu with three tiles that light under
// the pointer, two sub-menu strips with text links, hot regions drawn into the
// background (help, credits, exit, the agency's service portal) and the date of the
// last update. Each entry opens its working window modally and frees it afterwards.
//
// The keyboard walks the same entries: the left and right arrows light the tiles in turn,
// as the pointer does; Enter (or the down arrow) on a lit tile does what its click does;
// in an open strip the up and down arrows choose a link (underlined) and Enter opens it;
// Escape closes the strip, or puts the menu back to rest.

#include <QDialog>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class TImagem;
class TRotulo;

// Host of the agency's service portal, which serves the notice page.
inline constexpr const char* kHostPortalServicos = "www.veltran.gov.br";
// Date of the program's last update, shown on the menu.
inline constexpr const char* kDataAtualizacao = "07/11/2018";

class TFMenu : public QWidget {
    Q_OBJECT
public:
    // The working windows that the menu opens.
    enum class Janela {
        ConsultaLE,
        AssisEnvioLE,
        ImportEstruturaPropria,
        ManterEmpresa,
        ManterUnidade,
        VisualizarArquivoLE
    };
    // Creates the window of an entry, owned by the menu (`dono`).
    using FabricaJanela = std::function<std::unique_ptr<QDialog>(QWidget* dono)>;

    // Installs the window that an entry opens, for every menu. An entry without one
    // tells the user that its module is not available in this version.
    static void RegistrarJanela(Janela janela, FabricaJanela fabrica);
    // The same for a window class whose constructor takes the owner.
    template <class TJanela> static void RegistrarJanela(Janela janela) {
        RegistrarJanela(janela, [](QWidget* dono) { return std::make_unique<TJanela>(dono); });
    }

    // Tells the user that the module asked for is not available in this version.
    static void AvisarModuloIndisponivel();

    explicit TFMenu(QWidget* pai = nullptr);

    // The notice page of the service portal.
    static QUrl EnderecoAvisos();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void FormShow();
    void Desligado0MouseMove(TImagem* Sender);
    void imageMenuMouseMove(QPoint posicao);
    void imageMenuClick();
    void Ligado0Click();
    void Ligado1Click(TImagem* Sender);
    void AcAssistEnvLEExecute();
    void AcImporArquivosExecute();
    void AcCadEmpresaExecute();
    void AcCadUnidadeExecute();
    void AcVisualizarArqLEExecute();
    void AbrirJanela(Janela janela);
    // The strip shown (1 or 2), or 0.
    int FaixaVisivel() const;
    // Underlines link `link` (0 upper, 1 lower) of the strip shown; -1 underlines none.
    void DestacarLink(int link);

    TImagem* imageMenu;
    TImagem* Desligado[3];
    TImagem* Ligado[3];
    QWidget* Menu[3];
    TImagem* Imagem1;
    TImagem* Imagem2;
    TRotulo* Label1;
    TRotulo* Label2;
    TRotulo* Label3;
    TRotulo* Label4;
    TRotulo* Label5;
    QLabel* lb_ultatualizacao;
    QLabel* lb_dtatualizacao;

    static constexpr int kNenhumLigado = 100;
    int FLigado = kNenhumLigado; // index of the lit tile, 100 when none
    bool FLigouDesde = false;    // a tile was lit since the pointer last crossed the background
    int FX = 0;                  // last pointer position over the background
    int FY = 0;
    TRotulo* Links[3][2] = {}; // the links of each strip, upper first (strip 0 has none)
    int FLink = -1;            // the link that the keyboard chose in the strip shown
};
