// One corpus of Jet statements over accented and mixed-case data, run on the listing file and on a
// database of the tests' PostgreSQL server: the same rows, in the same order, the same rows affected
// and the same refusals on both engines.
#include "apoio/AmbienteTeste.h"
#include "apoio/ServidorPostgres.h"
#include "comum/Erros.h"
#include "dados/BancoDados.h"
#include "dados/Esquema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a statement gave: its rows as the program reads them (column names in lower case), or its
// failure's kind and message; then the rows affected.
std::string Resultado(TConexao& conexao, const std::string& sql) {
    TConsulta consulta(&conexao);
    try {
        consulta.Abrir(sql);
    } catch (const ErroBanco& e) {
        return "falha " + std::to_string(static_cast<int>(e.Tipo()));
    }
    std::string saida;
    for (consulta.Primeiro(); !consulta.Fim(); consulta.Proximo()) {
        for (int c = 0; c < consulta.QuantidadeCampos(); ++c) {
            const ValorBanco& v = consulta.Valor(c);
            saida += std::holds_alternative<std::monostate>(v) ? "<nulo>" : ValorComoTexto(v);
            saida += '|';
        }
        saida += '\n';
    }
    return saida + "afetadas " + std::to_string(consulta.LinhasAfetadas());
}

const char* const kDados[] = {
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('100', 'Ação Ltda')",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('101', 'acao S/A')",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('102', 'ACAP Indústria')",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('103', 'Çapa_Z')",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('104', 'Óleo [Norte]')",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('105', 'óleo de Soja')",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('106', NULL)",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('107', 'A-B 100%')",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('108', 'AB')",
    "INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('KG', 'Quilograma')",
    "INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('un', 'unidade')",
    "INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins, exp_descins, "
    "exp_espetec, exp_coeftec, exp_status) VALUES ('100', 1, 1, 'KG', 'N', '01012100', '  Açúcar Cristal ', 'fino', "
    "1.5, '1')",
    "INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins, exp_descins, "
    "exp_espetec, exp_coeftec, exp_status) VALUES ('100', 1, 2, 'un', 'N', '01012100', 'AÇÚCAR CRISTAL', NULL, "
    "0.0000001, '2')",
    "INSERT INTO KX_EXPINSUMO (emp_inscvlt, exp_codprod, exp_codins, codunid, exp_tipoins, exp_ncmins, exp_descins, "
    "exp_espetec, exp_coeftec, exp_status) VALUES ('100', 2, 1, 'KG', 'I', '01012100', 'acucar', 'Grosso', "
    "1234567.1234567, '1')",
};

// The statements compared; a refused one compares by the kind of its failure.
const char* const kCorpus[] = {
    // comparisons ignore case and keep accents, also between two quoted texts
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao = 'AÇÃO LTDA'",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao = 'acao ltda'",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao IN ('ACAO S/A', 'óleo [norte]') ORDER BY emp_inscvlt",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao <> 'AB' ORDER BY 1",
    "SELECT u.codunid, e.exp_codins FROM KXUNIDADES u, KX_EXPINSUMO e WHERE e.codunid = u.codunid "
    "ORDER BY e.exp_codprod, e.exp_codins",
    // one order: accents next to their letter, punctuation by its code, nulls first
    "SELECT emp_razao FROM KX_EMPRESA ORDER BY emp_razao",
    "SELECT emp_razao FROM KX_EMPRESA ORDER BY emp_razao DESC",
    "SELECT emp_inscvlt, emp_razao FROM KX_EMPRESA ORDER BY emp_razao ASC, emp_inscvlt DESC",
    "SELECT * FROM KX_EMPRESA ORDER BY emp_razao",
    "SELECT exp_espetec, count(*) AS n FROM KX_EXPINSUMO GROUP BY exp_espetec ORDER BY 2, 1",
    "SELECT DISTINCT codunid FROM KX_EXPINSUMO ORDER BY codunid",
    "SELECT MAX(exp_codins) AS m FROM KX_EXPINSUMO WHERE emp_inscvlt = '100'",
    // LIKE with Jet's lists, folded letters and its refusals
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao LIKE 'ÓLEO%' ORDER BY emp_inscvlt",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao LIKE '%[[]N%'",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao LIKE '[a-b]%' ORDER BY emp_inscvlt",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao LIKE '[!aó]%' ORDER BY emp_inscvlt",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao NOT LIKE '%a%' ORDER BY emp_inscvlt",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao LIKE '%100!%' ESCAPE '!'",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao LIKE 'Ç_pa\\_z'",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao LIKE '%[z-a]%'",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao LIKE '%[abc%'",
    // & joins texts and numbers as the program reads them
    "SELECT emp_inscvlt & '-' & emp_razao AS t FROM KX_EMPRESA ORDER BY emp_inscvlt",
    "SELECT exp_coeftec & '' AS c, exp_codins & exp_espetec AS d FROM KX_EXPINSUMO ORDER BY exp_codprod, exp_codins",
    "SELECT emp_razao & NULL AS t FROM KX_EMPRESA WHERE emp_inscvlt = '106'",
    // mid and switch, with the file engine's refusals
    "SELECT mid(emp_razao, 2, 3) AS m, mid(emp_razao, 3) AS n FROM KX_EMPRESA ORDER BY emp_inscvlt",
    "SELECT mid(emp_razao, 0, 2) AS m FROM KX_EMPRESA",
    "SELECT mid(emp_razao, 1, -1) AS m FROM KX_EMPRESA",
    "SELECT mid(exp_codins, 1, 1) AS m FROM KX_EXPINSUMO ORDER BY exp_codprod, exp_codins",
    "SELECT switch(exp_codins = 1, 'um', exp_codins = 2, 'dois') AS s FROM KX_EXPINSUMO "
    "ORDER BY exp_codprod, exp_codins",
    "SELECT switch(exp_tipoins = 'x', 'não') AS s FROM KX_EXPINSUMO",
    // floating point read as the program reads it
    "SELECT exp_coeftec FROM KX_EXPINSUMO ORDER BY exp_coeftec",
    "SELECT exp_coeftec * 2 AS dobro FROM KX_EXPINSUMO WHERE exp_status = 1 ORDER BY exp_coeftec",
    // the trimmed text of the duplicate checks
    "SELECT exp_codins FROM KX_EXPINSUMO T1 WHERE T1.emp_inscvlt = '100' AND T1.exp_codprod = 1 AND "
    "T1.exp_tipoins = 'N' AND T1.exp_ncmins = '01012100' AND TRIM(T1.exp_descins) = 'açúcar cristal' "
    "ORDER BY exp_codins",
    // commands: rows affected, the alias of an UPDATE or DELETE, a duplicate key
    "UPDATE KX_EXPINSUMO SET exp_status = '3' WHERE exp_descins LIKE '%cristal%'",
    "UPDATE KX_EXPINSUMO A SET A.exp_status = '4' WHERE A.exp_codins IN "
    "(SELECT B.exp_codins FROM KX_EXPINSUMO B WHERE B.exp_codprod = A.exp_codprod AND B.exp_codins = 2)",
    "SELECT exp_codprod, exp_codins, exp_status FROM KX_EXPINSUMO ORDER BY exp_codprod, exp_codins",
    "INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('100', 'outra')",
    "INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('UN', 'de novo')",
    "DELETE FROM KX_EMPRESA WHERE emp_razao LIKE 'ó%'",
    "DELETE * FROM KX_EMPRESA WHERE emp_razao IS NULL",
    "SELECT count(*) AS n FROM KX_EMPRESA",
    // refusals of the dialect and of the engine
    "SELECT emp_inscvlt FROM KX_EMPRESA; DELETE FROM KX_EMPRESA",
    "SELECT nada FROM KX_EMPRESA",
    "SELECT emp_inscvlt FROM KX_EMPRESA WHERE emp_razao = ?",
};

class MotoresComparados : public ::testing::Test {
protected:
    void SetUp() override {
        ambiente_.Conectar(arquivo_);
        ServidorPostgres& servidor = ServidorPostgres::DaExecucao();
        banco_ = servidor.CriarBanco();
        servidor_.Criar(servidor.Conexao(banco_), "");
        CriarEsquema(servidor_);
        for (const char* sql : kDados) {
            arquivo_.Executar(sql);
            servidor_.Executar(sql);
        }
    }
    void TearDown() override {
        servidor_.Fechar();
        ServidorPostgres::DaExecucao().RemoverBanco(banco_);
    }

    AmbienteTeste ambiente_;
    TConexao arquivo_, servidor_;
    std::string banco_;
};

TEST_F(MotoresComparados, MesmasLinhasMesmaOrdemMesmasFalhas) {
    for (const char* sql : kCorpus) {
        const std::string esperado = Resultado(arquivo_, sql);
        EXPECT_EQ(Resultado(servidor_, sql), esperado) << sql;
    }
}

TEST_F(MotoresComparados, TransacaoDesfeitaNaoDeixaNadaEUmaFalhaNaoDesfazAsOutras) {
    for (TConexao* c : {&arquivo_, &servidor_}) {
        {
            TTransacao transacao(*c);
            c->Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('CX', 'caixa')");
            EXPECT_THROW(c->Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('kg', 'outra')"), ErroBanco);
            c->Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('LT', 'litro')");
            transacao.Confirmar();
        }
        {
            TTransacao desfeita(*c);
            c->Executar("DELETE FROM KXUNIDADES");
        }
    }
    const std::string sql = "SELECT codunid, descunid FROM KXUNIDADES ORDER BY codunid";
    EXPECT_EQ(Resultado(servidor_, sql), Resultado(arquivo_, sql));
    EXPECT_EQ(Resultado(servidor_, sql), "CX|caixa|\nKG|Quilograma|\nLT|litro|\nun|unidade|\nafetadas 0");
}

} // namespace
