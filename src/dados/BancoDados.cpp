/*
 * Implements the connection, the transaction guard and the query over an engine chosen by the
 * location text. TConexao owns one TMotorBanco, a cache of prepared statements keyed by engine
 * text, and the program functions it registers again on each open. TConsulta turns its Jet text
 * into the engine's dialect through LerJet and the engine's writer, and takes the prepared
 * statement from its connection's cache. It then binds the literals and either reads every row
 * into memory or steps to the end to count the rows affected, resetting the statement on leaving.
 * A connection given to AbrirAoUsar stays closed until Motor() is first called.
 */
#include "dados/BancoDados.h"

#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "dados/DialetoJet.h"
#include "dados/Esquema.h"
#include "dados/motor/MotorPostgres.h"
#include "dados/motor/MotorSQLite.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <unordered_map>

namespace {

// When a new statement would go past this many cached ones, the whole cache is dropped rather than
// evicting one entry at a time.
constexpr size_t kLimiteCache = 256;

const char* const kNaoAberta = "A conexão com o banco de dados não está aberta.";

// The engine for a database: the one place that chooses it. A libpq connection setting names a
// database on a server; anything else is the path of a listing file, SQLCipher's.
std::unique_ptr<TMotorBanco> NovoMotor(const std::string& local) {
    return EhConexaoServidor(local) ? CriarMotorPostgres() : CriarMotorSQLite();
}

// Resets a statement from the cache when it leaves scope, so that no read or write
// stays open on the connection between calls.
struct ReiniciarAoSair {
    TComandoMotor& comando;
    ~ReiniciarAoSair() { comando.Reiniciar(); }
};

// Compares byte by byte through std::tolower; texts of different byte length never match.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string DescricaoMotores() {
    return DescricaoMotorSQLite() + "; " + DescricaoMotorPostgres();
}

// ---------------------------------------------------------------------------
// TConexao

struct TConexao::Cache {
    std::unordered_map<std::string, std::unique_ptr<TComandoMotor>> comandos;
};

TConexao::TConexao() : cache_(std::make_unique<Cache>()) {}

TConexao::~TConexao() {
    Fechar();
}

void TConexao::Abrir(const std::string& arquivo, const std::string& senha) {
    AbrirMotor(arquivo, senha, false);
}

void TConexao::Criar(const std::string& arquivo, const std::string& senha) {
    // An empty file is taken: one made for it under a name of its own (a temporary copy).
    std::error_code erro;
    // symlink_status looks at the name itself, so a link counts as an existing entry that is not a
    // regular file and is refused; a status that cannot be read counts as absent.
    const auto estado = std::filesystem::symlink_status(arquivo, erro);
    // For a server connection setting the check is skipped, since the text is not a path.
    if (!EhConexaoServidor(arquivo) && std::filesystem::exists(estado) &&
        !(std::filesystem::is_regular_file(estado) && std::filesystem::file_size(arquivo, erro) == 0)) {
        throw ErroBanco("O arquivo do banco de dados já existe: " + arquivo);
    }
    AbrirMotor(arquivo, senha, true);
}

void TConexao::AbrirMotor(const std::string& arquivo, const std::string& senha, bool novo) {
    // Any open database is closed first, so a failed open leaves the connection closed rather than
    // on the old database.
    Fechar();
    const std::string falha = "Não foi possível abrir o banco de dados " + arquivo + ". ";
    try {
        std::unique_ptr<TMotorBanco> motor = NovoMotor(arquivo);
        if (novo) {
            motor->Criar(arquivo, senha);
        } else {
            motor->Abrir(arquivo, senha);
        }
        // Functions registered while the connection was closed reach the new engine here, before
        // it is stored.
        for (const TFuncaoSQL& funcao : funcoes_) {
            motor->RegistrarFuncao(funcao);
        }
        motor_ = std::move(motor);
        arquivo_ = arquivo;
        // AtualizarEsquema works through this connection, so motor_ and arquivo_ must already be
        // set; a newly created database skips it.
        if (!novo) {
            AtualizarEsquema(*this);
        }
    } catch (const ErroBanco& e) {
        // Whatever was set up is closed again; an ErroBanco keeps its kind and gains the file name
        // in front of its message.
        Fechar();
        throw ErroBanco(falha + e.what(), e.Tipo());
    } catch (...) {
        Fechar();
        throw;
    }
}

void TConexao::LiberarCache() {
    cache_->comandos.clear();
}

void TConexao::AbrirAoUsar(const std::string& arquivo, const std::string& senha) {
    Fechar();
    arquivoAdiado_ = arquivo;
    senhaAdiada_ = senha;
}

void TConexao::Fechar() {
    // The pending AbrirAoUsar location is forgotten even when nothing is open, so Fechar also
    // cancels a deferred open.
    arquivoAdiado_.clear();
    senhaAdiada_.clear();
    if (!motor_) {
        return;
    }
    // Cached statements belong to the engine's connection, so they are dropped before the engine
    // closes.
    LiberarCache();
    motor_->Fechar();
    motor_.reset();
    arquivo_.clear();
}

TMotorBanco& TConexao::Motor() {
    if (!motor_ && !arquivoAdiado_.empty()) {
        // Copied because Abrir runs Fechar, which clears the very members that would otherwise be
        // passed by reference.
        const std::string arquivo = arquivoAdiado_, senha = senhaAdiada_;
        try {
            Abrir(arquivo, senha);
        } catch (const ErroBanco&) {
            AbrirAoUsar(arquivo, senha); // the next statement tries again, with the same message
            throw;
        }
    }
    if (!motor_) {
        throw ErroBanco(kNaoAberta);
    }
    return *motor_;
}

void TConexao::RegistrarFuncao(TFuncaoSQL funcao) {
    // Replacing by case-insensitive name and equal argument count keeps one entry per function:
    // registering MID with 3 arguments drops an earlier mid with 3, but a mid with 2 stays.
    std::erase_if(funcoes_, [&](const TFuncaoSQL& f) {
        return f.argumentos == funcao.argumentos && IgualSemCaixa(f.nome, funcao.nome);
    });
    funcoes_.push_back(std::move(funcao));
    if (motor_) {
        motor_->RegistrarFuncao(funcoes_.back());
    }
}

TComandoMotor& TConexao::Preparar(const std::string& texto) {
    // Keyed by the translated text, so two Jet statements that translate alike share one prepared
    // statement.
    auto it = cache_->comandos.find(texto);
    if (it != cache_->comandos.end()) {
        return *it->second;
    }
    std::unique_ptr<TComandoMotor> comando = Motor().Preparar(texto);
    // Cleared before the insert so the new statement survives: with 256 cached, the 257th text
    // empties the map and becomes its only entry, destroying every statement returned earlier.
    if (cache_->comandos.size() >= kLimiteCache) {
        LiberarCache();
    }
    return *cache_->comandos.emplace(texto, std::move(comando)).first->second;
}

bool TConexao::EmTransacao() const {
    return motor_ && motor_->EmTransacao();
}

void TConexao::IniciarTransacao() {
    // motor_ is checked directly, not through Motor(), so a connection still waiting on
    // AbrirAoUsar raises the not-open error here instead of opening.
    if (!motor_) {
        throw ErroBanco(kNaoAberta);
    }
    motor_->IniciarTransacao();
}

void TConexao::ConfirmarTransacao() {
    if (!motor_) {
        throw ErroBanco(kNaoAberta);
    }
    motor_->ConfirmarTransacao();
}

void TConexao::DesfazerTransacao() {
    if (!motor_) {
        throw ErroBanco(kNaoAberta);
    }
    motor_->DesfazerTransacao();
}

void TConexao::IniciarLeitura() {
    // The engine's own read transaction: one picture of the database for every read until it ends.
    // Motor() also opens a connection that waits for its first use.
    Motor().IniciarLeitura();
}

int TConexao::Executar(const std::string& sql) {
    // A temporary query on this connection translates the command like any other statement.
    return TConsulta(this).ExecutarComando(sql);
}

void TConexao::ExecutarNativo(const std::string& sql) {
    if (!motor_) {
        throw ErroBanco(kNaoAberta);
    }
    motor_->ExecutarNativo(sql);
}

// ---------------------------------------------------------------------------
// TTransacao

TTransacao::TTransacao(TConexao& conexao) : conexao_(conexao) {
    // Inside an enclosing transaction the guard only joins it; only the guard that began it
    // confirms or rolls back.
    if (!conexao_.EmTransacao()) {
        conexao_.IniciarTransacao();
        propria_ = true;
    }
}

TTransacao::~TTransacao() {
    // EmTransacao is checked again because the transaction may already have ended; failures are
    // swallowed, since a throw from a destructor during unwinding would terminate the program.
    if (propria_ && conexao_.EmTransacao()) {
        try {
            conexao_.DesfazerTransacao();
        } catch (...) {
            // The connection may already have ended the transaction on its own.
        }
    }
}

void TTransacao::Confirmar() {
    if (propria_) {
        conexao_.ConfirmarTransacao();
        // Cleared only after a successful confirm; if ConfirmarTransacao throws, propria_ stays
        // true and the destructor rolls back.
        propria_ = false;
    }
}

// ---------------------------------------------------------------------------
// TConsulta

TConsulta::TConsulta(TConexao* conexao) : conexao_(conexao) {}

TConsulta::~TConsulta() = default;

void TConsulta::DefinirConexao(TConexao* conexao) {
    Fechar();
    conexao_ = conexao;
}

void TConsulta::Fechar() {
    ativa_ = false;
    colunas_.clear();
    linhas_.clear();
    posicao_ = 0;
}

TComandoMotor& TConsulta::PrepararComando() {
    // The previous result is dropped before anything can fail, so a failed query never keeps
    // showing old rows.
    Fechar();
    if (!conexao_) {
        throw ErroBanco("A consulta não tem conexão com o banco de dados.");
    }
    InstrucaoNeutra instrucao = LerJet(sql_);
    SQLTraduzido traduzido = conexao_->Motor().Saida().Escrever(std::move(instrucao));
    TComandoMotor& comando = conexao_->Preparar(traduzido.texto);
    // A failed bind resets the cached statement here, because no ReiniciarAoSair guards it yet.
    try {
        comando.Vincular(traduzido.parametros);
    } catch (...) {
        comando.Reiniciar();
        throw;
    }
    return comando;
}

void TConsulta::Abrir() {
    TComandoMotor& comando = PrepararComando();
    ReiniciarAoSair reinicio{comando};
    std::vector<std::string> colunas = comando.Colunas();
    std::vector<std::vector<ValorBanco>> linhas;
    std::vector<ValorBanco> linha;
    // Rows collect in locals and reach the query only after the last one, so a failure midway
    // leaves the query closed, as PrepararComando left it.
    while (comando.Proxima(&linha)) {
        linhas.push_back(std::move(linha));
    }
    linhasAfetadas_ = comando.LinhasAfetadas();
    colunas_ = std::move(colunas);
    linhas_ = std::move(linhas);
    posicao_ = 0;
    ativa_ = true;
}

TConsulta& TConsulta::Abrir(std::string sql) {
    DefinirSQL(std::move(sql));
    Abrir();
    return *this;
}

int TConsulta::ExecutarComando(std::string sql) {
    DefinirSQL(std::move(sql));
    return ExecutarComando();
}

int TConsulta::ExecutarComando() {
    TComandoMotor& comando = PrepararComando();
    ReiniciarAoSair reinicio{comando};
    // Stepping to the end without a row buffer runs the command fully before the count is read.
    while (comando.Proxima(nullptr)) {
    }
    linhasAfetadas_ = comando.LinhasAfetadas();
    return linhasAfetadas_;
}

void TConsulta::Primeiro() {
    posicao_ = 0;
}
void TConsulta::Ultimo() {
    // With no rows the position stays 0, where Fim is already true.
    posicao_ = linhas_.empty() ? 0 : static_cast<int>(linhas_.size()) - 1;
}
void TConsulta::Proximo() {
    // Proximo stops one past the last row and Anterior at -1, so Fim and Inicio turn true and the
    // position moves no further.
    if (posicao_ < static_cast<int>(linhas_.size())) {
        ++posicao_;
    }
}
void TConsulta::Anterior() {
    if (posicao_ >= 0) {
        --posicao_;
    }
}
bool TConsulta::Fim() const {
    return linhas_.empty() || posicao_ >= static_cast<int>(linhas_.size());
}
bool TConsulta::Inicio() const {
    return linhas_.empty() || posicao_ < 0;
}

const std::string& TConsulta::NomeCampo(int indice) const {
    if (indice < 0 || indice >= static_cast<int>(colunas_.size())) {
        throw ErroBanco("Índice de campo fora dos limites: " + std::to_string(indice));
    }
    return colunas_[static_cast<size_t>(indice)];
}

int TConsulta::IndiceCampo(std::string_view nome) const {
    for (size_t c = 0; c < colunas_.size(); ++c) {
        if (IgualSemCaixa(colunas_[c], nome)) {
            return static_cast<int>(c);
        }
    }
    return -1;
}

const ValorBanco& TConsulta::Valor(int indice) const {
    if (!ativa_) {
        throw ErroBanco("A consulta não está aberta.");
    }
    // A read at -1, one past the end, or on an empty result is refused.
    if (Fim() || Inicio()) {
        throw ErroBanco("Não há registro corrente na consulta.");
    }
    if (indice < 0 || indice >= static_cast<int>(colunas_.size())) {
        throw ErroBanco("Índice de campo fora dos limites: " + std::to_string(indice));
    }
    return linhas_[static_cast<size_t>(posicao_)][static_cast<size_t>(indice)];
}

const ValorBanco& TConsulta::Valor(std::string_view nome) const {
    int indice = IndiceCampo(nome);
    if (indice < 0) {
        throw ErroBanco("Campo '" + std::string(nome) + "' não encontrado");
    }
    return Valor(indice);
}

bool TConsulta::Nulo(std::string_view nome) const {
    return std::holds_alternative<std::monostate>(Valor(nome));
}

std::string TConsulta::Texto(std::string_view nome) const {
    return ValorComoTexto(Valor(nome));
}

std::string TConsulta::Texto(int indice) const {
    return ValorComoTexto(Valor(indice));
}

int64_t TConsulta::Inteiro(std::string_view nome) const {
    const ValorBanco& v = Valor(nome);
    // A double rounds half away from zero (2.5 gives 3), text goes through TextoParaInteiro, and
    // NULL gives 0.
    if (auto i = std::get_if<int64_t>(&v)) {
        return *i;
    }
    if (auto d = std::get_if<double>(&v)) {
        return std::llround(*d);
    }
    if (auto t = std::get_if<std::string>(&v)) {
        return TextoParaInteiro(*t);
    }
    return 0;
}

double TConsulta::Flutuante(std::string_view nome) const {
    const ValorBanco& v = Valor(nome);
    // Text goes through TextoParaNumero, and NULL gives 0.0.
    if (auto d = std::get_if<double>(&v)) {
        return *d;
    }
    if (auto i = std::get_if<int64_t>(&v)) {
        return static_cast<double>(*i);
    }
    if (auto t = std::get_if<std::string>(&v)) {
        return TextoParaNumero(*t);
    }
    return 0.0;
}

// ---------------------------------------------------------------------------

std::string ValorComoTexto(const ValorBanco& valor) {
    if (auto t = std::get_if<std::string>(&valor)) {
        return *t;
    }
    if (auto i = std::get_if<int64_t>(&valor)) {
        return std::to_string(*i);
    }
    if (auto d = std::get_if<double>(&valor)) {
        return FormatoGeral(*d);
    }
    return std::string();
}

// Doubling each quote keeps the text one SQL string literal: it's becomes 'it''s'.
std::string Q(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size() + 2);
    saida.push_back('\'');
    for (char c : texto) {
        if (c == '\'') {
            saida.push_back('\'');
        }
        saida.push_back(c);
    }
    saida.push_back('\'');
    return saida;
}
