/*
 * Converts send-run records to and from rows of the send table, and formats their time and outcome
 * for display. GravarRegistroEnvio numbers the new row as the highest existing sequence plus one
 * and inserts every field as one SQL command, inside a single transaction. RegistrosEnvio reads
 * the rows back with each column mapped onto the same field. The time that MomentoRegistroEnvio
 * writes is the form that MomentoExibicao rearranges.
 */
#include "envio/HistoricoEnvio.h"

#include "dados/BancoDados.h"
#include "dados/clsTabACCESS.h"

#include <cstdio>

std::string MomentoRegistroEnvio(const std::tm& momento) {
    char texto[32];
    // The format always yields 19 characters, such as "2024-03-01 10:15:00", which fits the
    // 32-byte buffer.
    std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &momento);
    return texto;
}

std::string MomentoExibicao(const std::string& momento) {
    // Only text with exactly this shape is rearranged: "2024-03-01 10:15:00" becomes "01" + "/" +
    // "03" + "/" + "2024" + " 10:15:00".
    if (momento.size() != 19 || momento[4] != '-' || momento[7] != '-' || momento[10] != ' ') {
        return momento;
    }
    return momento.substr(8, 2) + "/" + momento.substr(5, 2) + "/" + momento.substr(0, 4) + momento.substr(10);
}

std::string ResultadoRegistroEnvio(const RegistroEnvio& registro) {
    // A failed run reads "Falha" whether or not it was only generating.
    if (!registro.sucesso) {
        return "Falha";
    }
    return registro.somenteGerar ? "Somente gerado" : "Enviado";
}

void GravarRegistroEnvio(TConexao& conexao, RegistroEnvio& registro) {
    const std::string tabela = clsTabACCESS::TabEnvio();
    TTransacao transacao(conexao);
    TConsulta consulta(&conexao);
    // The next number is read inside the transaction opened above, so reading it and inserting the
    // row belong to the same unit.
    registro.sequencia =
        static_cast<int>(consulta.Abrir("SELECT MAX(env_sequencia) AS ultima FROM " + tabela).Inteiro("ultima")) + 1;
    // The bool fields also pass through here, so they are stored as 0 or 1, and RegistrosEnvio
    // reads them back with != 0.
    const auto numero = [](int64_t valor) { return std::to_string(valor); };
    consulta.ExecutarComando("INSERT INTO " + tabela +
                             " (env_sequencia, env_momento, emp_inscvlt, env_arquivo, env_pasta, env_somentegerar, "
                             "env_produtos, env_insumos, env_bytes, env_sucesso, env_falha, env_resposta) VALUES (" +
                             numero(registro.sequencia) + ", " + Q(registro.momento) + ", " + Q(registro.inscricao) +
                             ", " + Q(registro.arquivo) + ", " + Q(registro.pasta) + ", " +
                             numero(registro.somenteGerar) + ", " + numero(registro.produtos) + ", " +
                             numero(registro.insumos) + ", " + numero(registro.bytes) + ", " +
                             numero(registro.sucesso) + ", " + Q(registro.falha) + ", " + Q(registro.resposta) + ")");
    // Nothing is confirmed until the insert has run.
    transacao.Confirmar();
}

std::vector<RegistroEnvio> RegistrosEnvio(TConexao& conexao, const std::string& inscricao) {
    std::string sql = "SELECT * FROM " + clsTabACCESS::TabEnvio();
    // An empty inscription adds no filter, so every company's rows are returned.
    if (!inscricao.empty()) {
        sql += " WHERE emp_inscvlt = " + Q(inscricao);
    }
    // Sorting by descending sequence puts the newest run first.
    sql += " ORDER BY env_sequencia DESC";
    std::vector<RegistroEnvio> registros;
    TConsulta consulta(&conexao);
    for (consulta.Abrir(sql); !consulta.Fim(); consulta.Proximo()) {
        RegistroEnvio r;
        r.sequencia = static_cast<int>(consulta.Inteiro("env_sequencia"));
        r.momento = consulta.Texto("env_momento");
        r.inscricao = consulta.Texto("emp_inscvlt");
        r.arquivo = consulta.Texto("env_arquivo");
        r.pasta = consulta.Texto("env_pasta");
        r.somenteGerar = consulta.Inteiro("env_somentegerar") != 0;
        r.produtos = static_cast<int>(consulta.Inteiro("env_produtos"));
        r.insumos = static_cast<int>(consulta.Inteiro("env_insumos"));
        r.bytes = consulta.Inteiro("env_bytes");
        r.sucesso = consulta.Inteiro("env_sucesso") != 0;
        r.falha = consulta.Texto("env_falha");
        r.resposta = consulta.Texto("env_resposta");
        registros.push_back(std::move(r));
    }
    return registros;
}
