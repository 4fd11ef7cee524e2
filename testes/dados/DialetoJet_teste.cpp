// The Jet pass's neutral form: what it marks is what every engine's output step writes from, so
// a second engine relies on these marks alone.

#include "comum/Erros.h"
#include "dados/DialetoJet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// An output step that shows the marks: a construct as {Name<texto>: part |separator| part<texto>},
// a literal as 'text', a bound number as #n, a position as @n, the row identity as ID(qualifier).
class TSaidaMarcas final : public TSaidaSQL {
public:
    SQLTraduzido Escrever(InstrucaoNeutra&& pecas) const override {
        static const char* const kNomes[] = {"", "Concatenacao", "Mid", "Switch", "Like", "ChaveTexto"};
        SQLTraduzido saida;
        for (const PecaSQL& p : pecas) {
            switch (p.marca) {
            case MarcaSQL::Literal:
                saida.texto += "'" + std::get<std::string>(p.valor) + "'";
                break;
            case MarcaSQL::Numero:
                saida.texto += "#" + p.texto;
                break;
            case MarcaSQL::Posicional:
                saida.texto += "@" + p.texto;
                break;
            case MarcaSQL::IdentidadeLinha:
                saida.texto += "ID(" + p.texto + ")";
                break;
            case MarcaSQL::Abre:
                saida.texto += std::string("{") + kNomes[static_cast<int>(p.construcao)] + p.texto + ":";
                break;
            case MarcaSQL::Separa:
                saida.texto += "|" + p.texto + "|";
                break;
            case MarcaSQL::Fecha:
                saida.texto += p.texto + "}";
                break;
            default:
                saida.texto += p.texto;
            }
        }
        return saida;
    }
};

std::string Marcas(std::string_view jet) {
    return TraduzirSQL(jet, TSaidaMarcas()).texto;
}

TEST(DialetoJet, ConstrucoesMarcadasComSuasPartes) {
    const std::pair<const char*, const char*> casos[] = {
        // & chains, inside a call and around one; LIKE binds looser than &.
        {"SELECT a & 'b' & 1 FROM t", "SELECT {Concatenacao:a |&| 'b' |&| #1} FROM t"},
        {"SELECT 'z' & x LIKE 'Z%'", "SELECT {Like:{Concatenacao:'z' |&| x} |LIKE| 'Z%'}"},
        {"WHERE NOT x  NOT  LIKE '[a-c]%' AND y LIKE z ESCAPE '!'",
         "WHERE NOT {Like:x  |NOT  LIKE| '[a-c]%'} AND {Like:y |LIKE| z |ESCAPE| '!'}"},
        {"WHERE mid(a.b, 1, 4) LIKE (c & '%')",
         "WHERE {Like:{Midmid(:a.b|,| #1|,| #4)} |LIKE| ({Concatenacao:c |&| '%'})}"},
        // switch: pairs of condition and value, a call inside an argument.
        {"SELECT SWITCH (t = 'N', 'Nacional', mid(t, 1, 1) = 'R', 'Regional') AS d",
         "SELECT {SwitchSWITCH (:t = 'N'|,| 'Nacional'|,| {Midmid(:t|,| #1|,| #1)} = 'R'|,| 'Regional')} AS d"},
        // Positions stay positions; the alias of a DELETE keeps its rows through their identity.
        {"SELECT a FROM t GROUP BY 1 ORDER BY 2 DESC", "SELECT a FROM t GROUP BY @1 ORDER BY @2 DESC"},
        {"DELETE FROM KX_ERRO E WHERE E.n = 3",
         "DELETE FROM KX_ERRO WHERE ID() IN (SELECT ID(E) FROM KX_ERRO AS E WHERE E.n = #3)"},
        // A trimmed text with a key: the column and the literal, the comparison as written inside.
        {"SELECT * FROM KX_EXPINSUMO T1 WHERE TRIM(T1.exp_descins) = ' x '",
         "SELECT * FROM KX_EXPINSUMO T1 WHERE {ChaveTextoT1.exp_descins:TRIM(T1.exp_descins) = ' x '}"},
        // Left unmarked for the engine to refuse: LIKE without an operand, a call never closed.
        {"WHERE LIKE 'a'", "WHERE LIKE 'a'"},
        {"SELECT mid(a, 1", "SELECT mid(a, #1"},
    };
    for (const auto& [jet, esperado] : casos) {
        EXPECT_EQ(Marcas(jet), esperado) << jet;
    }
}

TEST(DialetoJet, UmComandoSoENenhumVazio) {
    EXPECT_EQ(Marcas(";SELECT 1;; "), ";SELECT #1;; ");
    // Only the bare word: quoted, or inside a longer name, it is a name or a text like any other.
    EXPECT_EQ(Marcas("SELECT \"pragma\", pragmas FROM T WHERE x = 'VACUUM'"),
              "SELECT \"pragma\", pragmas FROM T WHERE x = 'VACUUM'");
    const std::pair<const char*, const char*> recusados[] = {
        {"SELECT 1; SELECT 2", "Instrução SQL recusada: há mais de um comando"},
        {"SELECT 'a;' ; x", "Instrução SQL recusada: há mais de um comando"},
        {" ;; ", "A instrução SQL está vazia."},
        // What acts on the file, its password or its journal, also where the engine would act while
        // only preparing the statement.
        {"PRAGMA rekey = outra", "Instrução SQL recusada: PRAGMA não é aceito: muda o arquivo do banco de dados"},
        {"explain Pragma key = x", "Instrução SQL recusada: PRAGMA não é aceito"},
        {"ATTACH 'copia.db' AS c", "Instrução SQL recusada: ATTACH não é aceito"},
        {"detach c", "Instrução SQL recusada: DETACH não é aceito"},
        {"VACUUM INTO '/tmp/copia.db'", "Instrução SQL recusada: VACUUM não é aceito"},
        {"SELECT * FROM pragma_table_info('KX_EMPRESA') WHERE 1 = 1 AND vacuum", "Instrução SQL recusada: VACUUM"},
    };
    for (const auto& [jet, mensagem] : recusados) {
        try {
            Marcas(jet);
            ADD_FAILURE() << "aceita: " << jet;
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.Tipo(), TipoFalhaBanco::InstrucaoRecusada) << jet;
            EXPECT_EQ(std::string(e.what()).rfind(mensagem, 0), 0u) << jet << ": " << e.what();
        }
    }
}

} // namespace
