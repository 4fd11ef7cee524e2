#include "dados/motor/MotorSQLite.h"

#include "comum/ArquivosPrivados.h"
#include "comum/Erros.h"
#include "comum/Falhas.h"
#include "comum/LetrasCp1252.h"
#include "dados/motor/FuncoesSQLite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>

namespace {

// What the engine's result codes mean.
TipoFalhaBanco TipoDaFalha(int codigoEstendido) {
    switch (codigoEstendido & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return TipoFalhaBanco::EmUso;
    case SQLITE_FULL:
        return TipoFalhaBanco::DiscoCheio;
    case SQLITE_IOERR:
        return TipoFalhaBanco::ErroDisco;
    case SQLITE_CORRUPT:
        return TipoFalhaBanco::Danificado;
    case SQLITE_NOTADB:
        return TipoFalhaBanco::NaoEhBanco;
    case SQLITE_CANTOPEN:
        return TipoFalhaBanco::Inacessivel;
    case SQLITE_READONLY:
        return TipoFalhaBanco::SomenteLeitura;
    case SQLITE_PERM:
        return TipoFalhaBanco::AcessoNegado;
    case SQLITE_NOMEM:
        return TipoFalhaBanco::SemMemoria;
    case SQLITE_ERROR:
        return TipoFalhaBanco::InstrucaoRecusada;
    case SQLITE_CONSTRAINT:
        // Only a key: NOT NULL, CHECK and a trigger's RAISE keep their own message.
        return codigoEstendido == SQLITE_CONSTRAINT_UNIQUE || codigoEstendido == SQLITE_CONSTRAINT_PRIMARYKEY
                   ? TipoFalhaBanco::ChaveDuplicada
                   : TipoFalhaBanco::Outra;
    default:
        return TipoFalhaBanco::Outra;
    }
}

[[noreturn]] void Falhar(int codigoEstendido, const std::string& mensagem) {
    throw FalhaBanco(TipoDaFalha(codigoEstendido), mensagem);
}

[[noreturn]] void Falhar(sqlite3* banco) {
    Falhar(sqlite3_extended_errcode(banco), sqlite3_errmsg(banco));
}

void ExecutarSimples(sqlite3* banco, const std::string& sql) {
    char* erro = nullptr;
    if (sqlite3_exec(banco, sql.c_str(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const std::string mensagem = erro ? erro : sqlite3_errmsg(banco);
        sqlite3_free(erro);
        Falhar(sqlite3_extended_errcode(banco), mensagem);
    }
}

// The first column of every row of a statement, as text.
std::vector<std::string> PrimeiraColuna(sqlite3* banco, const std::string& sql, int coluna = 0) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(banco, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        Falhar(banco);
    }
    std::vector<std::string> valores;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(stmt, coluna));
        valores.emplace_back(texto ? texto : "");
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        Falhar(banco);
    }
    return valores;
}

std::string Juntar(const std::vector<std::string>& partes) {
    std::string saida;
    for (size_t i = 0; i < partes.size(); ++i) {
        saida += (i ? ", " : "") + partes[i];
    }
    return saida;
}

// ---------------------------------------------------------------------------

class TSaidaSQLite final : public TSaidaSQL {
public:
    SQLTraduzido Escrever(InstrucaoNeutra&& pecas) const override {
        SQLTraduzido saida;
        size_t tamanho = 0;
        for (const PecaSQL& p : pecas) {
            tamanho += p.texto.size();
        }
        saida.texto.reserve(tamanho + 16);
        for (PecaSQL& p : pecas) {
            switch (p.marca) {
            case MarcaSQL::Literal:
                // The value carries the collation, so that a comparison that is not with a bare
                // column (TRIM(column) = 'x', 'a' = 'A') still follows Jet's rule of letters.
                saida.texto += "? COLLATE JET";
                saida.parametros.push_back(std::move(p.valor));
                break;
            case MarcaSQL::Numero:
                saida.texto += '?';
                saida.parametros.push_back(std::move(p.valor));
                break;
            case MarcaSQL::IdentidadeLinha:
                saida.texto += p.texto.empty() ? "rowid" : p.texto + ".rowid";
                break;
            case MarcaSQL::Abre:
                EscreverAbre(p, saida);
                break;
            case MarcaSQL::Separa:
                saida.texto += p.construcao == ConstrucaoSQL::Concatenacao ? std::string(",") : p.texto;
                break;
            case MarcaSQL::Fecha:
                if (p.construcao == ConstrucaoSQL::Concatenacao || p.construcao == ConstrucaoSQL::ChaveTexto) {
                    saida.texto += ')';
                } else {
                    saida.texto += p.texto;
                }
                break;
            case MarcaSQL::Espaco:
            case MarcaSQL::Nome:
            case MarcaSQL::Simbolo:
            case MarcaSQL::Posicional:
                saida.texto += p.texto;
                break;
            }
        }
        return saida;
    }

private:
    static void EscreverAbre(const PecaSQL& p, SQLTraduzido& saida) {
        switch (p.construcao) {
        case ConstrucaoSQL::Concatenacao:
            saida.texto += "concatenar_jet(";
            break;
        case ConstrucaoSQL::ChaveTexto:
            // The index of the key finds the few rows that share it; the comparison as written
            // then decides.
            saida.texto += "(chave_jet(" + p.texto + ") = ? AND ";
            saida.parametros.emplace_back(ChaveJet(std::get<std::string>(p.valor)));
            break;
        case ConstrucaoSQL::Like:
        case ConstrucaoSQL::Mid:
        case ConstrucaoSQL::Switch:
        case ConstrucaoSQL::Nenhuma:
            saida.texto += p.texto;
            break;
        }
    }
};

// ---------------------------------------------------------------------------

class TComandoSQLite final : public TComandoMotor {
public:
    TComandoSQLite(sqlite3* banco, sqlite3_stmt* stmt) : banco_(banco), stmt_(stmt) {}
    ~TComandoSQLite() override { sqlite3_finalize(stmt_); }
    TComandoSQLite(const TComandoSQLite&) = delete;
    TComandoSQLite& operator=(const TComandoSQLite&) = delete;

    void Vincular(const std::vector<ParametroSQL>& valores) override {
        for (size_t k = 0; k < valores.size(); ++k) {
            const int indice = static_cast<int>(k) + 1;
            int rc = SQLITE_OK;
            if (auto i = std::get_if<int64_t>(&valores[k])) {
                rc = sqlite3_bind_int64(stmt_, indice, *i);
            } else if (auto d = std::get_if<double>(&valores[k])) {
                rc = sqlite3_bind_double(stmt_, indice, *d);
            } else {
                const auto& t = std::get<std::string>(valores[k]);
                rc = sqlite3_bind_text(stmt_, indice, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK) {
                Falhar(banco_);
            }
        }
    }

    std::vector<std::string> Colunas() override {
        const int n = sqlite3_column_count(stmt_);
        std::vector<std::string> colunas;
        colunas.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            const char* nome = sqlite3_column_name(stmt_, c);
            colunas.emplace_back(nome ? nome : "");
        }
        return colunas;
    }

    bool Proxima(std::vector<ValorBanco>* linha) override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) {
            return false;
        }
        if (rc != SQLITE_ROW) {
            Falhar(banco_);
        }
        if (linha) {
            const int n = sqlite3_column_count(stmt_);
            linha->resize(static_cast<size_t>(n));
            for (int c = 0; c < n; ++c) {
                ValorBanco& celula = (*linha)[static_cast<size_t>(c)];
                switch (sqlite3_column_type(stmt_, c)) {
                case SQLITE_INTEGER:
                    celula = static_cast<int64_t>(sqlite3_column_int64(stmt_, c));
                    break;
                case SQLITE_FLOAT:
                    celula = sqlite3_column_double(stmt_, c);
                    break;
                case SQLITE_NULL:
                    celula = std::monostate{};
                    break;
                default: {
                    auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
                    celula = std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt_, c)));
                }
                }
            }
        }
        return true;
    }

    int LinhasAfetadas() override { return sqlite3_stmt_readonly(stmt_) ? 0 : sqlite3_changes(banco_); }

    void Reiniciar() noexcept override {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3* banco_;
    sqlite3_stmt* stmt_;
};

// ---------------------------------------------------------------------------

// A function of the program called from a statement: its arguments as cells, its value or its
// refusal back to the engine.
void ChamarFuncao(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* funcao = static_cast<const TFuncaoSQL*>(sqlite3_user_data(ctx));
    try {
        std::vector<ValorBanco> argumentos(static_cast<size_t>(argc));
        for (int k = 0; k < argc; ++k) {
            switch (sqlite3_value_type(argv[k])) {
            case SQLITE_INTEGER:
                argumentos[static_cast<size_t>(k)] = static_cast<int64_t>(sqlite3_value_int64(argv[k]));
                break;
            case SQLITE_FLOAT:
                argumentos[static_cast<size_t>(k)] = sqlite3_value_double(argv[k]);
                break;
            case SQLITE_NULL:
                break;
            default: {
                auto p = reinterpret_cast<const char*>(sqlite3_value_text(argv[k]));
                argumentos[static_cast<size_t>(k)] =
                    std::string(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(argv[k])));
            }
            }
        }
        const ValorBanco valor = funcao->calcular(argumentos);
        if (auto i = std::get_if<int64_t>(&valor)) {
            sqlite3_result_int64(ctx, *i);
        } else if (auto d = std::get_if<double>(&valor)) {
            sqlite3_result_double(ctx, *d);
        } else if (auto t = std::get_if<std::string>(&valor)) {
            sqlite3_result_text(ctx, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_result_null(ctx);
        }
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
        sqlite3_result_error_code(ctx, kFuncaoRecusada);
    }
}

class TMotorSQLite final : public TMotorBanco {
public:
    ~TMotorSQLite() override { Fechar(); }

    sqlite3* Banco() const { return banco_; }

    void Abrir(const std::string& local, const std::string& senha) override {
        AbrirArquivo(local, senha, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, false);
    }

    void Criar(const std::string& local, const std::string& senha) override {
        AbrirArquivo(local, senha, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, true);
    }

    void Fechar() noexcept override {
        if (banco_) {
            sqlite3_close_v2(banco_);
            banco_ = nullptr;
        }
    }

    bool EmTransacao() const override { return banco_ && sqlite3_get_autocommit(banco_) == 0; }
    // The write lock is taken at the start: a second writer waits there, never halfway through.
    void IniciarTransacao() override { ExecutarSimples(banco_, "BEGIN IMMEDIATE;"); }
    void ConfirmarTransacao() override { ExecutarSimples(banco_, "COMMIT;"); }
    void DesfazerTransacao() override { ExecutarSimples(banco_, "ROLLBACK;"); }
    // A deferred transaction takes its picture at the first read and holds no lock that a writer
    // waits for (WAL journal).
    void IniciarLeitura() override { ExecutarSimples(banco_, "BEGIN DEFERRED;"); }

    // The immediate transaction already holds the whole database for this writer: the row is only
    // looked up.
    bool TravarLinha(const std::string& tabela, const std::vector<std::string>& colunas,
                     const std::vector<ParametroSQL>& valores) override {
        std::string sql = "SELECT 1 FROM \"" + tabela + "\"";
        for (size_t i = 0; i < colunas.size(); ++i) {
            sql += (i == 0 ? " WHERE \"" : " AND \"") + colunas[i] + "\" = ?";
        }
        const auto comando = Preparar(sql);
        comando->Vincular(valores);
        const bool existe = comando->Proxima(nullptr);
        comando->Reiniciar();
        return existe;
    }

    const TSaidaSQL& Saida() const override { return SaidaSQLite(); }

    std::unique_ptr<TComandoMotor> Preparar(const std::string& texto) override {
        sqlite3_stmt* stmt = nullptr;
        const char* resto = nullptr;
        if (sqlite3_prepare_v2(banco_, texto.c_str(), static_cast<int>(texto.size()), &stmt, &resto) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            Falhar(banco_);
        }
        if (!stmt) {
            throw ErroBanco("A instrução SQL está vazia.", TipoFalhaBanco::InstrucaoRecusada);
        }
        auto comando = std::make_unique<TComandoSQLite>(banco_, stmt);
        // The engine prepares the first statement only: whatever follows it would be dropped
        // without a word, so a second statement is refused.
        for (const char* c = resto; c && c < texto.c_str() + texto.size(); ++c) {
            if (*c != ';' && !std::isspace(static_cast<unsigned char>(*c))) {
                throw ErroBanco("Instrução SQL recusada: há mais de um comando, separados por \";\"; execute um de "
                                "cada vez.",
                                TipoFalhaBanco::InstrucaoRecusada);
            }
        }
        return comando;
    }

    void ExecutarNativo(const std::string& script) override { ExecutarSimples(banco_, script); }

    void RegistrarFuncao(const TFuncaoSQL& funcao) override {
        auto copia = std::make_unique<TFuncaoSQL>(funcao);
        const int rc = sqlite3_create_function_v2(
            banco_, copia->nome.c_str(), copia->argumentos, SQLITE_UTF8 | SQLITE_DETERMINISTIC, copia.get(),
            ChamarFuncao, nullptr, nullptr, [](void* p) { delete static_cast<TFuncaoSQL*>(p); });
        // On failure the engine has already called the destructor.
        copia.release();
        if (rc != SQLITE_OK) {
            Falhar(banco_);
        }
    }

    // Text columns carry the JET collation: comparisons, ordering and MAX on them ignore the case
    // of every letter, as the program's statements expect. The key of a trimmed text is indexed
    // as chave_jet(column), an integer that no collation touches.
    void CriarTabelas(const std::vector<TabelaEsquema>& tabelas) override {
        std::string sql;
        for (const auto& t : tabelas) {
            std::vector<std::string> colunas;
            for (const auto& c : t.colunas) {
                colunas.push_back(c.tipo == "TEXT" ? c.nome + " TEXT COLLATE JET" : c.nome + " " + c.tipo);
            }
            if (!t.chave.empty()) {
                colunas.push_back("PRIMARY KEY (" + Juntar(t.chave) + ")");
            }
            sql += "CREATE TABLE " + t.nome + " (" + Juntar(colunas) + ");\n" + SQLIndices(t);
        }
        ExecutarSimples(banco_, sql);
    }

    // Version 1 indexed the keys of the trimmed texts: the tables' indexes are made again.
    void AtualizarTabelas(int versao, const std::vector<const TabelaEsquema*>& tabelas) override {
        if (versao >= 1) {
            return;
        }
        std::string sql;
        for (const TabelaEsquema* t : tabelas) {
            // Every index of the table but those of its primary key (which have no statement of their own).
            for (const std::string& indice :
                 PrimeiraColuna(banco_, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" +
                                            t->nome + "' AND sql IS NOT NULL")) {
                sql += "DROP INDEX " + indice + ";\n";
            }
            sql += SQLIndices(*t);
        }
        ExecutarSimples(banco_, sql);
    }

    int VersaoEsquema() override { return std::stoi(PrimeiraColuna(banco_, "PRAGMA user_version").at(0)); }

    void GravarVersaoEsquema(int versao) override {
        ExecutarSimples(banco_, "PRAGMA user_version = " + std::to_string(versao) + ";");
    }

    std::vector<std::string> Tabelas() override {
        return PrimeiraColuna(banco_, "SELECT name FROM sqlite_master WHERE type = 'table'");
    }

    std::vector<std::string> Colunas(const std::string& tabela) override {
        std::string nome = "\"";
        for (char c : tabela) {
            nome += c == '"' ? std::string("\"\"") : std::string(1, c);
        }
        return PrimeiraColuna(banco_, "PRAGMA table_info(" + nome + "\")", 1);
    }

    void AtualizarEstatisticas(const std::vector<std::string>& tabelas) override {
        std::string sql;
        for (const std::string& tabela : tabelas) {
            sql += "ANALYZE " + tabela + "; ";
        }
        ExecutarSimples(banco_, sql);
    }

    // The engine's online backup, in one step, so that the copy is one consistent read.
    void CopiarPara(TMotorBanco& destino) override {
        auto* outro = dynamic_cast<TMotorSQLite*>(&destino);
        if (!outro) {
            throw ErroBanco("A cópia de páginas só é feita entre dois bancos do mesmo motor.");
        }
        sqlite3_backup* copia = sqlite3_backup_init(outro->banco_, "main", banco_, "main");
        if (!copia) {
            Falhar(outro->banco_);
        }
        int rc = SQLITE_OK;
        // A lock held for a moment by another connection (a checkpoint, a recovery) is waited out.
        for (int tentativa = 0; tentativa < 100; ++tentativa) {
            rc = sqlite3_backup_step(copia, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
                break;
            }
            sqlite3_sleep(50);
        }
        sqlite3_backup_finish(copia);
        if (rc != SQLITE_DONE) {
            Falhar(rc, sqlite3_errstr(rc));
        }
    }

    // Every connection to the database keeps a shared lock on it while it is open: the exclusive
    // lock is granted only when no other program has it open, and it is then kept until this
    // connection closes, so no program opens the database halfway through.
    void ReservarExclusivo() override {
        sqlite3_busy_timeout(banco_, 0);
        ExecutarSimples(banco_, "PRAGMA locking_mode = EXCLUSIVE;");
        ExecutarSimples(banco_, "BEGIN EXCLUSIVE; COMMIT;");
        ExecutarSimples(banco_, "PRAGMA wal_checkpoint(TRUNCATE);");
    }

    std::vector<std::string> ProblemasIntegridade() override {
        std::vector<std::string> problemas;
        for (const std::string& texto : PrimeiraColuna(banco_, "PRAGMA integrity_check")) {
            // The engine may give several findings in one row, one per line, after a line that
            // only names the database.
            for (size_t inicio = 0; inicio < texto.size();) {
                const size_t fim = std::min(texto.find('\n', inicio), texto.size());
                const std::string linha = texto.substr(inicio, fim - inicio);
                if (linha != "ok" && linha != "*** in database main ***") {
                    problemas.push_back(linha);
                }
                inicio = fim + 1;
            }
        }
        return problemas;
    }

    void DefinirDiario(DiarioBanco diario) override {
        ExecutarSimples(banco_, diario == DiarioBanco::ArquivoUnico ? "PRAGMA journal_mode = DELETE;"
                                                                    : "PRAGMA journal_mode = WAL;");
    }

private:
    void AbrirArquivo(const std::string& arquivo, const std::string& senha, int flags, bool novo) {
        Fechar();
        // The engine would create the file with the permissions the umask leaves; its journals
        // take the mode of the database file.
        const bool criado = novo && !arquivo.empty() && arquivo.front() != ':' && CriarArquivoPrivado(arquivo);
        sqlite3* banco = nullptr;
        if (const int rc = sqlite3_open_v2(arquivo.c_str(), &banco, flags, nullptr); rc != SQLITE_OK) {
            const std::string mensagem = banco ? sqlite3_errmsg(banco) : "out of memory";
            const int codigo = banco ? sqlite3_extended_errcode(banco) : rc;
            sqlite3_close(banco);
            if (criado) {
                std::remove(arquivo.c_str());
            }
            Falhar(codigo, mensagem);
        }
        banco_ = banco;
        try {
            if (sqlite3_key(banco_, senha.data(), static_cast<int>(senha.size())) != SQLITE_OK) {
                Falhar(banco_);
            }
            // Another process writing to the database holds this connection for at most this long;
            // then the operation fails, telling the user that the database is in use.
            sqlite3_busy_timeout(banco_, kEsperaBancoOcupadoMs);
            sqlite3_extended_result_codes(banco_, 0);
            // A wrong key, or a file that is not a database or is cut short, only shows at the first
            // read: read now, so that opening fails.
            ExecutarSimples(banco_, "SELECT count(*) FROM sqlite_master;");
            if (RegistrarFuncoesJet(banco_) != SQLITE_OK) {
                Falhar(banco_);
            }
            if (novo || PrimeiraColuna(banco_, "PRAGMA journal_mode").at(0) != "wal") {
                PorDiarioCompartilhado();
            }
        } catch (...) {
            Fechar();
            throw;
        }
    }

    // The program reads its lists while it writes; and in this journal every connection holds a
    // lock on the database for as long as it is open, which is how a restore knows that a program
    // has it open. A database that came in the other journal (a backup copy put in place by hand)
    // is put back into it; one that can only be read stays as it is.
    void PorDiarioCompartilhado() {
        try {
            DefinirDiario(DiarioBanco::Compartilhado);
        } catch (const ErroBanco& e) {
            if (e.Tipo() != TipoFalhaBanco::SomenteLeitura) {
                throw;
            }
        }
    }

    // The indexes of a table, named IX_<table>_<n> in the order of the schema.
    static std::string SQLIndices(const TabelaEsquema& t) {
        std::string sql;
        int n = 0;
        for (const auto& indice : t.indices) {
            std::vector<std::string> partes;
            for (const ParteIndice& parte : indice) {
                partes.push_back(parte.chaveTexto ? "chave_jet(" + parte.coluna + ")" : parte.coluna);
            }
            sql += "CREATE INDEX IX_" + t.nome + "_" + std::to_string(++n) + " ON " + t.nome + " (" + Juntar(partes) +
                   ");\n";
        }
        return sql;
    }

    sqlite3* banco_ = nullptr;
};

} // namespace

std::unique_ptr<TMotorBanco> CriarMotorSQLite() {
    return std::make_unique<TMotorSQLite>();
}

const TSaidaSQL& SaidaSQLite() {
    static const TSaidaSQLite saida;
    return saida;
}

std::string DescricaoMotorSQLite() {
    return std::string("SQLCipher com SQLite ") + sqlite3_libversion();
}

sqlite3* BancoSQLite(TMotorBanco& motor) {
    auto* sqlite = dynamic_cast<TMotorSQLite*>(&motor);
    if (!sqlite || !sqlite->Banco()) {
        throw ErroBanco("A conexão não é de um banco SQLite aberto.");
    }
    return sqlite->Banco();
}
