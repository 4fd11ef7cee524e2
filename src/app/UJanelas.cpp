#include "app/UJanelas.h"

#include "cadastros/UManterEmpresa.h"
#include "cadastros/UManterUnidade.h"
#include "envio/UAssisEnvioLE.h"
#include "envio/UHistoricoEnvio.h"
#include "importacao/UImportEstruturaPropria.h"
#include "listagem/UConsultaLE.h"
#include "migracao/UVisualizarArquivoLE.h"
#include "ui/UMenu.h"

// One line per window: the menu entry and the window class it opens.
void RegistrarJanelas() {
    TFMenu::RegistrarJanela<TFConsultaLE>(TFMenu::Janela::ConsultaLE);
    TFMenu::RegistrarJanela<TFAssisEnvioLE>(TFMenu::Janela::AssisEnvioLE);
    TFMenu::RegistrarJanela<TFImportEstruturaPropria>(TFMenu::Janela::ImportEstruturaPropria);
    TFMenu::RegistrarJanela<TFManterEmpresa>(TFMenu::Janela::ManterEmpresa);
    TFMenu::RegistrarJanela<TFManterUnidade>(TFMenu::Janela::ManterUnidade);
    TFMenu::RegistrarJanela<TFVisualizarArquivoLE>(TFMenu::Janela::VisualizarArquivoLE);
    // The send record opens a listed file in the viewer.
    RegistrarVisualizadorArquivoLE(
        [](const std::string& caminho, QWidget*) { TFVisualizarArquivoLE::Exibir(caminho); });
}
