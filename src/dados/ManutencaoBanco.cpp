#include "dados/ManutencaoBanco.h"

#include "comum/ArquivosPrivados.h"
#include "comum/Erros.h"
#include "comum/Falhas.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "dados/Esquema.h"
#include "dados/MigracaoBanco.h"
#include "dados/clsTabACCESS.h"
#include "dados/motor/MotorPostgres.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <regex>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

using T = clsTabACCESS;

// A temporary database file of ours, created under a name of its own (CriarArquivoExclusivo) and
// removed with its journals when it leaves scope, unless it was kept. The descriptor that made it
// stays open, telling the cleaning of leftovers that the file is in use; it is closed after the
// connections to the file (declared later, so gone first).
class ArquivoTemporario {
public:
    ArquivoTemporario() = default;
    ~ArquivoTemporario() { Remover(); }
    ArquivoTemporario(const ArquivoTemporario&) = delete;
    ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;
    // A new empty file beside `base`; ErroGeral `falha` with the cause when it cannot be made.
    void Criar(const std::string& base, const std::string& falha) {
        std::string nome;
        descritor_ = CriarArquivoExclusivo(base, nome);
        if (descritor_ < 0) {
            throw ErroGeral(falha + DescreverErroSistema(errno) + ".");
        }
        caminho_ = nome;
    }
    // A copy of `origem` beside `base`; false with `falha` saying where it failed.
    bool Copiar(const fs::path& origem, const std::string& base, FalhaCopia& falha) {
        std::string nome;
        descritor_ = CopiarArquivoPrivado(origem, base, nome, falha);
        caminho_ = nome;
        return descritor_ >= 0;
    }
    const fs::path& Caminho() const { return caminho_; }
    void Manter() {
        caminho_.clear();
        Fechar();
    }

private:
    void Remover() {
        if (!caminho_.empty()) {
            std::error_code erro;
            for (const char* sufixo : {"", "-wal", "-shm", "-journal"}) {
                fs::remove(caminho_.string() + sufixo, erro);
            }
        }
        Fechar();
    }
    void Fechar() {
        if (descritor_ >= 0) {
            close(std::exchange(descritor_, -1));
        }
    }
    fs::path caminho_;
    int descritor_ = -1;
};

// The journals that the engine keeps beside a database file, as a regular expression.
constexpr const char* kDiarios = "(-wal|-shm|-journal)?";

// Gives the file `temporario` the name `destino`, unless something stands there already (also a
// link, which is not followed); ErroGeral `jaExiste` then, or `falha` with the cause.
void NomearSemSubstituir(const fs::path& temporario, const fs::path& destino, const std::string& jaExiste,
                         const std::string& falha) {
    int rc = renameat2(AT_FDCWD, temporario.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {
        // A file system that cannot refuse to replace: the check before the copy is what holds.
        rc = std::rename(temporario.c_str(), destino.c_str());
    }
    if (rc != 0) {
        throw ErroGeral(errno == EEXIST ? jaExiste : falha + DescreverErroSistema(errno) + ".");
    }
}

// A failure of the engine that comes from the disk or the folder where the database is, rather
// than from what the file holds.
bool FalhaDoDisco(const ErroBanco& e) {
    switch (e.Tipo()) {
    case TipoFalhaBanco::DiscoCheio:
    case TipoFalhaBanco::ErroDisco:
    case TipoFalhaBanco::Inacessivel:
    case TipoFalhaBanco::SomenteLeitura:
    case TipoFalhaBanco::AcessoNegado:
    case TipoFalhaBanco::SemMemoria:
    case TipoFalhaBanco::EmUso:
        return true;
    default:
        return false;
    }
}

bool IgualSemCaixa(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string NomeComMomento() {
    const std::time_t agora = std::time(nullptr);
    char texto[32];
    std::strftime(texto, sizeof texto, "KORVEX-%Y%m%d-%H%M%S.db", std::localtime(&agora));
    return texto;
}

std::string Plural(int quantidade, const std::string& singular, const std::string& plural) {
    return std::to_string(quantidade) + " " + (quantidade == 1 ? singular : plural);
}

} // namespace

void ConferirBancoListagem(TConexao& conexao, const std::string& nome) {
    const auto integridade = ProblemasIntegridade(conexao);
    if (!integridade.empty()) {
        throw ErroGeral("O arquivo " + nome + " está danificado: " + integridade.front());
    }
    for (const auto& tabela : TabelasEsquema()) {
        const std::vector<std::string> colunas = conexao.Motor().Colunas(tabela.nome);
        if (colunas.empty()) {
            throw ErroGeral("O arquivo " + nome + " não é um banco da listagem de exportação: falta a tabela " +
                            tabela.nome + ".");
        }
        for (const auto& coluna : tabela.colunas) {
            const bool existe = std::any_of(colunas.begin(), colunas.end(),
                                            [&](const std::string& c) { return IgualSemCaixa(c, coluna.nome); });
            if (!existe) {
                throw ErroGeral("O arquivo " + nome + " não é um banco da listagem de exportação: falta a coluna " +
                                coluna.nome + " da tabela " + tabela.nome + ".");
            }
        }
    }
}

fs::path CopiarBanco(const std::string& banco, const fs::path& destino) {
    std::error_code erro;
    const fs::path arquivo = fs::is_directory(destino, erro) ? destino / NomeComMomento() : destino;
    const std::string jaExiste = "O arquivo " + arquivo.string() + " já existe; a cópia de segurança não o substitui.";
    if (fs::exists(fs::symlink_status(arquivo, erro))) {
        throw ErroGeral(jaExiste);
    }
    RemoverTemporariosAntigos(arquivo.parent_path().empty() ? "." : arquivo.parent_path(),
                              std::regex("(KORVEX-\\d{8}-\\d{6}\\.db|" + LiteralRegex(arquivo.filename().string()) +
                                         ")" + kSufixoTemporario + kDiarios),
                              std::time(nullptr));
    const std::string naoFeita = "Não foi possível fazer a cópia de segurança em " + arquivo.string() + ": ";
    ArquivoTemporario parcial;
    parcial.Criar(arquivo.string() + ".parcial-", naoFeita);
    try {
        TConexao origem;
        origem.Abrir(banco, kSenhaBanco);
        TConexao copia;
        copia.Criar(parcial.Caminho().string(), kSenhaBanco);
        if (EhConexaoServidor(banco)) {
            // A listing on a server is copied row by row into a listing file, which opens anywhere
            // and is restored on a server with migrar.
            CriarEsquema(copia);
            MigrarBanco(origem, copia);
        } else {
            origem.Motor().CopiarPara(copia.Motor());
        }
        // One file that any client opens alone, read-only media included.
        copia.Motor().DefinirDiario(DiarioBanco::ArquivoUnico);
        const auto integridade = ProblemasIntegridade(copia);
        if (!integridade.empty()) {
            throw ErroBanco(integridade.front());
        }
    } catch (const std::exception& e) {
        throw ErroGeral(naoFeita + e.what());
    }
    NomearSemSubstituir(parcial.Caminho(), arquivo, jaExiste,
                        "Não foi possível gravar a cópia de segurança em " + arquivo.string() + ": ");
    parcial.Manter();
    return arquivo;
}

fs::path RestaurarBanco(const fs::path& banco, const fs::path& origem) {
    std::error_code erro;
    if (!fs::is_regular_file(origem, erro)) {
        throw ErroGeral("O arquivo " + origem.string() + " não existe.");
    }
    const std::string semMudanca = " O banco de dados não foi alterado.";
    // The database's folder first: on a new machine it does not exist yet.
    GarantirPastas(banco.parent_path());
    RemoverTemporariosAntigos(banco.parent_path(),
                              std::regex(LiteralRegex(banco.filename().string()) +
                                         "\\.(restaurando|anterior\\.novo)(-[A-Za-z0-9]{6})?" + kDiarios),
                              std::time(nullptr));
    // The copy is checked as a file of its own beside the database: the origin is never
    // opened, so nothing in it changes, and the checked file is the one put in place.
    ArquivoTemporario recebido;
    FalhaCopia falha;
    if (!recebido.Copiar(origem, banco.string() + ".restaurando-", falha)) {
        throw ErroGeral(falha.naOrigem
                            ? "Não foi possível ler " + origem.string() + ": " + DescreverErroSistema(falha.erro) + "."
                            : "Não foi possível gravar a cópia recebida na pasta do banco de dados " +
                                  banco.parent_path().string() + ": " + DescreverErroSistema(falha.erro) + "." +
                                  semMudanca);
    }
    TConexao copia;
    try {
        copia.Abrir(recebido.Caminho().string(), kSenhaBanco);
    } catch (const ErroBanco& e) {
        if (FalhaDoDisco(e)) {
            throw ErroGeral("Não foi possível abrir a cópia recebida na pasta do banco de dados " +
                            banco.parent_path().string() + ": " + e.what() + semMudanca);
        }
        throw ErroGeral(
            "O arquivo " + origem.string() +
            " não é um banco da listagem de exportação (outra senha, ou não é um banco de dados): " + e.what());
    }
    ConferirBancoListagem(copia, origem.string());

    if (!fs::exists(banco, erro)) {
        copia.Fechar();
        fs::rename(recebido.Caminho(), banco, erro);
        if (erro) {
            throw ErroGeral("Não foi possível gravar " + banco.string() + ": " + DescreverErroSistema(erro.value()));
        }
        recebido.Manter();
        return {};
    }

    TConexao atual;
    try {
        atual.Abrir(banco.string(), kSenhaBanco);
    } catch (const ErroBanco& e) {
        throw ErroGeral(
            "O banco de dados atual (" + banco.string() + ") não pode ser aberto: " + e.what() +
            (FalhaDoDisco(e) ? semMudanca : ". Se ele estiver danificado, renomeie-o e repita a restauração."));
    }
    // Held for this run alone until it ends, so that no program opens the database halfway
    // through; the current file is then whole.
    try {
        atual.Motor().ReservarExclusivo();
    } catch (const ErroBanco& e) {
        if (e.Tipo() != TipoFalhaBanco::EmUso) {
            throw ErroGeral("Não foi possível restaurar o banco de dados " + banco.string() + ": " + e.what() +
                            semMudanca);
        }
        throw ErroGeral("O banco de dados da listagem está aberto em outro programa (o KORVEX ou o korvex-admin). "
                        "Feche-o e repita a restauração.");
    }
    const fs::path anterior = banco.string() + ".anterior";
    ArquivoTemporario anteriorNovo;
    if (!anteriorNovo.Copiar(banco, anterior.string() + ".novo-", falha)) {
        throw ErroGeral("Não foi possível guardar o banco atual em " + anterior.string() + ": " +
                        DescreverErroSistema(falha.erro) + "." + semMudanca);
    }
    try {
        copia.Motor().CopiarPara(atual.Motor());
    } catch (const ErroBanco& e) {
        throw ErroGeral("Não foi possível restaurar o banco de dados " + banco.string() + ": " + e.what() + semMudanca);
    }
    fs::permissions(banco, kPermissoesArquivo, erro);
    fs::rename(anteriorNovo.Caminho(), anterior, erro);
    if (erro) {
        throw ErroGeral("O banco foi restaurado, mas o anterior não pôde ser guardado em " + anterior.string() + ": " +
                        DescreverErroSistema(erro.value()));
    }
    anteriorNovo.Manter();
    return anterior;
}

std::vector<std::string> ProblemasIntegridade(TConexao& conexao) {
    return conexao.Motor().ProblemasIntegridade();
}

std::vector<std::string> ProblemasListagem(TConexao& conexao) {
    std::vector<std::string> problemas;
    TConsulta consulta(&conexao);

    // The listing browser joins each product with its unit, its agency product and its type
    // (inner joins): a product missing any of them is not shown.
    consulta.Abrir(
        " SELECT c.emp_inscvlt, c.exp_codprod, c.exp_modprod, c.codunid, c.exp_codprodvlt, c.exp_tipoprodvlt, "
        " EXISTS (SELECT * FROM " +
        T::TabUnidades() + " d WHERE c.codunid = d.codunid) AS tem_unidade, EXISTS (SELECT * FROM " +
        T::TabProdutoXVM() + " a WHERE c.exp_codprodvlt = mid(a.cd_produto_xvm,1,4)) AS tem_produto, " +
        " EXISTS (SELECT * FROM " + T::TabTipoProduto() +
        " b WHERE c.exp_codprodvlt = b.prdt_codprod AND c.exp_tipoprodvlt = b.prdt_codtipo) AS tem_tipo " + "   FROM " +
        T::TabExpProduto() + " c ORDER BY c.emp_inscvlt, c.exp_codprod");
    for (; !consulta.Fim(); consulta.Proximo()) {
        std::vector<std::string> motivos;
        if (consulta.Inteiro("tem_unidade") == 0) {
            motivos.push_back("a unidade [" + consulta.Texto("codunid") + "] não está cadastrada em " +
                              T::TabUnidades());
        }
        if (consulta.Inteiro("tem_produto") == 0) {
            motivos.push_back("o produto Veltran [" + consulta.Texto("exp_codprodvlt") + "] não está em " +
                              T::TabProdutoXVM());
        }
        if (consulta.Inteiro("tem_tipo") == 0) {
            motivos.push_back("o tipo [" + consulta.Texto("exp_tipoprodvlt") + "] do produto Veltran [" +
                              consulta.Texto("exp_codprodvlt") + "] não está em " + T::TabTipoProduto());
        }
        if (motivos.empty()) {
            continue;
        }
        std::string texto = "Empresa " + consulta.Texto("emp_inscvlt") + ", produto " + consulta.Texto("exp_codprod") +
                            " (modelo \"" + consulta.Texto("exp_modprod") + "\"): não aparece na listagem porque ";
        for (size_t i = 0; i < motivos.size(); ++i) {
            texto += (i == 0 ? "" : (i + 1 == motivos.size() ? " e " : ", ")) + motivos[i];
        }
        problemas.push_back(texto + ".");
    }

    consulta.Abrir(" SELECT i.emp_inscvlt, i.exp_codprod, count(*) AS quantidade FROM " + T::TabExpInsumo() +
                   " i WHERE NOT EXISTS (SELECT * FROM " + T::TabExpProduto() +
                   " p WHERE p.emp_inscvlt = i.emp_inscvlt AND p.exp_codprod = i.exp_codprod) "
                   " GROUP BY i.emp_inscvlt, i.exp_codprod ORDER BY i.emp_inscvlt, i.exp_codprod");
    for (; !consulta.Fim(); consulta.Proximo()) {
        const int quantidade = static_cast<int>(consulta.Inteiro("quantidade"));
        problemas.push_back("Empresa " + consulta.Texto("emp_inscvlt") + ", produto " + consulta.Texto("exp_codprod") +
                            ": " + Plural(quantidade, "insumo", "insumos") + " de um produto que não existe em " +
                            T::TabExpProduto() + ".");
    }

    consulta.Abrir(" SELECT i.emp_inscvlt, i.exp_codprod, i.codunid, count(*) AS quantidade FROM " + T::TabExpInsumo() +
                   " i WHERE NOT EXISTS (SELECT * FROM " + T::TabUnidades() +
                   " d WHERE i.codunid = d.codunid) "
                   " GROUP BY i.emp_inscvlt, i.exp_codprod, i.codunid ORDER BY i.emp_inscvlt, i.exp_codprod");
    for (; !consulta.Fim(); consulta.Proximo()) {
        const int quantidade = static_cast<int>(consulta.Inteiro("quantidade"));
        problemas.push_back("Empresa " + consulta.Texto("emp_inscvlt") + ", produto " + consulta.Texto("exp_codprod") +
                            ": " + Plural(quantidade, "insumo com", "insumos com") + " a unidade [" +
                            consulta.Texto("codunid") + "], que não está cadastrada em " + T::TabUnidades() + ".");
    }
    return problemas;
}
