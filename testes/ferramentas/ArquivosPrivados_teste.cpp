// What korvex-admin writes holds the company's data: its owner's only whatever the umask, never
// written through a link planted in a shared folder, and what a run cut short left behind is
// removed by the next run.

#include "apoio/AmbienteTeste.h"
#include "apoio/ListagemEnvio.h"
#include "apoio/ServidorFTP.h"
#include "comum/Plataforma.h"
#include "dados/BancoDados.h"
#include "envio/GeracaoLE.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string Ler(const fs::path& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), {}};
}

unsigned Modo(const fs::path& caminho) {
    struct stat estado {};
    return lstat(caminho.c_str(), &estado) == 0 ? estado.st_mode & 07777 : 0xFFFFu;
}

std::string UltimaLinha(const std::string& texto) {
    const std::string sem = texto.ends_with('\n') ? texto.substr(0, texto.size() - 1) : texto;
    return sem.substr(sem.rfind('\n') + 1);
}

// The export file's names of the next seconds, as a run started now may give its file.
std::vector<std::string> NomesLE(const std::string& inscricao, int segundos) {
    std::vector<std::string> nomes;
    const std::time_t agora = std::time(nullptr);
    for (int k = 0; k < segundos; ++k) {
        const std::time_t momento = agora + k;
        nomes.push_back("LE" + inscricao + CarimboArquivoLE(*std::localtime(&momento)) + ".TXT");
    }
    return nomes;
}

TEST(ArquivosPrivados, SoODonoLeOQueOProgramaGravaQualquerQueSejaAMascara) {
    for (const int mascara : {022, 0}) {
        AmbienteTeste ambiente{{false, false}};
        LimitesProcesso limites;
        limites.mascara = mascara;
        std::string saida;
        const auto admin = [&](const std::string& args) {
            return ExecutarAdmin(ambiente.Raiz(), args, saida, limites);
        };
        const fs::path pasta = ambiente.Raiz() / "saida";
        fs::create_directory(pasta);
        // The folders of the program are made by it.
        fs::remove_all(ambiente.Raiz() / "VELTRAN");
        ASSERT_EQ(admin("demo"), 0) << saida;
        ASSERT_EQ(admin("gerar-le 200123456 --pasta " + pasta.string()), 0) << saida;
        const fs::path le = UltimaLinha(saida);
        ASSERT_EQ(admin("copia-seguranca " + (pasta / "copia.db").string()), 0) << saida;
        ASSERT_EQ(admin("planilha 200123456 " + (pasta / "listagem.xlsx").string()), 0) << saida;
        ASSERT_EQ(admin("planilha 200123456 " + (pasta / "listagem.csv").string()), 0) << saida;
        ASSERT_EQ(admin("relatorio 200123456 " + (pasta / "listagem.pdf").string()), 0) << saida;
        ASSERT_EQ(admin("restaurar " + (pasta / "copia.db").string()), 0) << saida;

        const fs::path tabela = ambiente.Banco().parent_path();
        for (const fs::path& arquivo :
             {ambiente.Banco(), fs::path(ambiente.Banco().string() + ".anterior"), le, pasta / "copia.db",
              pasta / "listagem.xlsx", pasta / "listagem.csv", pasta / "listagem.pdf"}) {
            EXPECT_EQ(Modo(arquivo), 0600u) << arquivo << " umask " << mascara;
        }
        for (const fs::path& criada :
             {ambiente.Raiz() / "VELTRAN", tabela.parent_path(), tabela, fs::path(PastaTemporaria())}) {
            EXPECT_EQ(Modo(criada), 0700u) << criada << " umask " << mascara;
        }
        // The journals of the database follow its mode, and a database the program creates with
        // another umask keeps it.
        TConexao conexao;
        ambiente.Conectar(conexao);
        conexao.Executar("UPDATE KX_EMPRESA SET emp_razao = emp_razao");
        EXPECT_EQ(Modo(ambiente.Banco().string() + "-wal"), 0600u);
    }
}

class ArquivosDoEnvioTeste : public ::testing::Test {
protected:
    void SetUp() override {
        TConexao conexao;
        ambiente.Conectar(conexao);
        CriarListagemEnvio(conexao);
        std::ofstream(alvo, std::ios::binary) << "intacto";
    }
    void TearDown() override { unsetenv("KORVEX_FTP_SERVIDOR"); }

    // Links to `alvo` where the next seconds' runs would put their file and its temporary file.
    void PlantarLigacoes(const fs::path& pasta) {
        for (const std::string& nome : NomesLE("200123456", 6)) {
            for (const char* sufixo : {"", ".parcial"}) {
                fs::create_symlink(alvo, pasta / (nome + sufixo));
            }
        }
    }

    AmbienteTeste ambiente;
    fs::path alvo = ambiente.Raiz() / "alvo.txt";
    std::string saida;
};

// Anyone who may write in the folder may plant links at the names a run will use: the run writes
// its own new file and gives it its name, and what the links point to stays as it was.
TEST_F(ArquivosDoEnvioTeste, LigacoesPlantadasNaPastaNaoSaoSeguidas) {
    const fs::path pasta = ambiente.Raiz() / "saida";
    fs::create_directory(pasta);
    PlantarLigacoes(pasta);
    ASSERT_EQ(ExecutarAdmin(ambiente.Raiz(), "gerar-le 200123456 --pasta " + pasta.string(), saida), 0) << saida;
    const fs::path gerado = UltimaLinha(saida);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(gerado))) << gerado;
    EXPECT_TRUE(Ler(gerado).starts_with("VERSAO 07/11/2018\r\nP200123456")) << gerado;
    EXPECT_EQ(Ler(alvo), "intacto");

    // Sent through a server that refuses the login: the file stays for a later try, still no link followed.
    ServidorFTP servidor({.senha = "outra"});
    setenv("KORVEX_FTP_SERVIDOR", servidor.Endereco().c_str(), 1);
    PlantarLigacoes(PastaTemporaria());
    EXPECT_EQ(ExecutarAdmin(ambiente.Raiz(), "gerar-le 200123456 --enviar", saida), 1) << saida;
    const fs::path enviado = UltimaLinha(saida);
    EXPECT_EQ(enviado.parent_path(), fs::path(PastaTemporaria()).parent_path());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(enviado))) << enviado;
    EXPECT_EQ(Modo(enviado), 0600u);
    EXPECT_EQ(Ler(alvo), "intacto");
}

// A run killed halfway leaves its temporary files: the next run removes those of its own names that
// are older than its start and that no run has open; another's file, a link and a newer file stay.
TEST_F(ArquivosDoEnvioTeste, SobrasDeExecucoesInterrompidasSaoRemovidasPelaSeguinte) {
    const fs::path pasta = ambiente.Raiz() / "saida";
    const fs::path tabela = ambiente.Banco().parent_path();
    fs::create_directory(pasta);
    const auto criar = [](const fs::path& arquivo, std::chrono::seconds idade) {
        std::ofstream(arquivo, std::ios::binary) << "sobra";
        fs::last_write_time(arquivo, fs::file_time_type::clock::now() - idade);
        return arquivo;
    };
    using namespace std::chrono_literals;
    const std::string le = "LE20012345607NOV2018143005.TXT";
    const fs::path sobras[] = {
        criar(pasta / (le + ".parcial"), 1h),
        criar(pasta / (le + ".parcial-aB3dE9"), 1h),
        criar(pasta / "KORVEX-20240301-101500.db.parcial-Zz09Yy", 1h),
        criar(pasta / "KORVEX-20240301-101500.db.parcial-Zz09Yy-wal", 1h),
        criar(tabela / "KORVEX.db.restaurando", 1h),
        criar(tabela / "KORVEX.db.restaurando-Qw12Er-shm", 1h),
        criar(tabela / "KORVEX.db.anterior.novo-Ty34Ui", 1h),
    };
    const fs::path ficam[] = {
        criar(pasta / (le + ".parcial-nOvO12"), -1h), // changed after the run began
        criar(pasta / "NOTAS.TXT.parcial", 1h),
        criar(pasta / ("X" + le + ".parcial"), 1h),
        criar(tabela / "KORVEX.db.anterior.velho", 1h),
    };
    const fs::path ligacao = pasta / "LE20012345601JAN2019101010.TXT.parcial";
    fs::create_symlink(alvo, ligacao);

    ASSERT_EQ(ExecutarAdmin(ambiente.Raiz(), "gerar-le 200123456 --pasta " + pasta.string(), saida), 0) << saida;
    ASSERT_EQ(ExecutarAdmin(ambiente.Raiz(), "copia-seguranca " + pasta.string(), saida), 0) << saida;
    const fs::path copia = UltimaLinha(saida).substr(std::string("Cópia de segurança gravada em ").size());
    ASSERT_EQ(ExecutarAdmin(ambiente.Raiz(), "restaurar " + copia.string().substr(0, copia.string().size() - 1), saida),
              0)
        << saida;

    for (const fs::path& sobra : sobras) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(sobra))) << sobra;
    }
    for (const fs::path& fica : ficam) {
        EXPECT_EQ(Ler(fica), "sobra") << fica;
    }
    EXPECT_TRUE(fs::is_symlink(ligacao));
    EXPECT_EQ(Ler(alvo), "intacto");
}

} // namespace
