// The tests' own PostgreSQL server: each test gets a database of its own, and a restart under the tests keeps
// what was committed.
#include "apoio/ServidorPostgres.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ServidorPostgres, BancoDoTesteSobreviveAoReinicioEDesaparece) {
    const auto proprio = ServidorPostgres::Proprio();
    ServidorPostgres& servidor = *proprio;
    const std::string banco = servidor.CriarBanco();
    servidor.Executar(banco, "CREATE TABLE t (texto text); INSERT INTO t VALUES ('ção')");
    EXPECT_NE(servidor.CriarBanco(), banco) << "every test gets a database of its own";

    servidor.Reiniciar();
    servidor.Executar(banco, "DO $$ BEGIN IF (SELECT count(*) FROM t WHERE texto = 'ção') <> 1 THEN "
                             "RAISE 'lost'; END IF; END $$");

    servidor.RemoverBanco(banco);
    EXPECT_THROW(servidor.Executar(banco, "SELECT 1"), std::runtime_error);
}
