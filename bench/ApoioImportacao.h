#pragma once
// What the import benchmarks share: the inputs of an own-structure file (the four types in turn,
// specifications of about 200 characters, spread over a number of NCM codes), their lines, the
// reference tables and products that let the import accept them, the file read back as the import
// reads it, and the import itself.

#include "comum/Cp1252.h"
#include "comum/RotinasUteis.h"
#include "dados/BancoDados.h"
#include "importacao/ImportacaoEstruturaPropria.h"
#include "importacao/LeitorArquivoTexto.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace estrutura_propria {

inline const std::string kInscricao = "200123456";
inline const char* const kTipos[] = {"P", "E", "N", "R"};

inline std::string NCM(int i) {
    return std::to_string(84000000 + i * 101);
}
inline std::string Detalhe(int i) {
    return CompletaEsquerda(std::to_string(i % 4 + 1), 4, "0");
}

struct Insumo {
    std::string tipo, ncm, detalhe, descricao, unidade, codEmpresa, especificacao;
    double coeficiente;
};

// Row i of a listing: the four types in turn, NCM codes and units spread, texts unique.
inline Insumo Gerar(int i, const std::string& prefixo, int ncms) {
    Insumo r;
    r.tipo = kTipos[i % 4];
    r.ncm = NCM(i / 4 % ncms);
    r.detalhe = r.tipo == "P" ? Detalhe(i / 4 / ncms) : "";
    r.descricao = r.tipo == "P" ? "Item " + r.ncm + "/" + r.detalhe : prefixo + " insumo número " + std::to_string(i);
    r.unidade = std::to_string(i % 10 + 1);
    r.codEmpresa = "PN-" + prefixo + "-" + std::to_string(i);
    r.especificacao = prefixo + " " + std::to_string(i) + " ";
    while (r.especificacao.size() < 200) {
        r.especificacao += "especificação técnica ";
    }
    r.coeficiente = (i % 1000 + 1) * 0.125;
    return r;
}

inline std::string Linha(const Insumo& r) {
    char coef[32];
    std::snprintf(coef, sizeof coef, "%015lld", static_cast<long long>(r.coeficiente * 1e8 + 0.5));
    return CompletaDireita(r.tipo, 1, " ") + CompletaDireita(r.ncm, 8, " ") + CompletaDireita(r.detalhe, 4, " ") +
           CompletaDireita(r.descricao, 254, " ") + coef + CompletaDireita(r.unidade, 2, " ") +
           CompletaDireita(r.codEmpresa, 30, " ") + r.especificacao;
}

// Company kInscricao, ten units, the `ncms` NCM codes with four item details each under agency
// product 0401, and listing products 1 to 6 of the company, all empty.
inline void Preparar(TConexao& c, int ncms) {
    TTransacao t(c);
    c.Executar("INSERT INTO KX_EMPRESA (emp_inscvlt, emp_razao) VALUES ('" + kInscricao + "', 'Bench Ltda')");
    for (int u = 1; u <= 10; ++u) {
        c.Executar("INSERT INTO KXUNIDADES (codunid, descunid) VALUES ('" + std::to_string(u) + "', 'U')");
    }
    for (int n = 0; n < ncms; ++n) {
        c.Executar("INSERT INTO PRJ_NCM (ncm_codigo, ncm_descricao, uni_codigo) VALUES ('" + NCM(n) + "', 'N', '1')");
        for (int d = 0; d < 4; ++d) {
            c.Executar("INSERT INTO PROD_ITEM (cd_produto_xvm, cd_mercadoria_ncm, vtncm_detalhe) VALUES ('0401', '" +
                       NCM(n) + "', '" + Detalhe(d) + "')");
            c.Executar("INSERT INTO VLT_NCM (vtncm_codigo, vtncm_detalhe, vtncm_descricao) VALUES ('" + NCM(n) +
                       "', '" + Detalhe(d) + "', 'Item " + NCM(n) + "/" + Detalhe(d) + "')");
        }
    }
    for (int p = 1; p <= 6; ++p) {
        c.Executar("INSERT INTO KX_EXPPRODUTO (emp_inscvlt, exp_codprod, codunid, exp_ncmprod, exp_codprodvlt, "
                   "exp_tipoprodvlt, exp_modprod) VALUES ('" +
                   kInscricao + "', " + std::to_string(p) + ", '1', '85287200', '0401', '001', 'M" + std::to_string(p) +
                   "')");
    }
    t.Confirmar();
}

// A field of an own-structure line (positions from 1), trimmed, in the program's own text.
inline std::string Campo(const std::string& linha, size_t posicao, size_t largura) {
    return posicao - 1 < linha.size() ? Aparar(Cp1252ParaUtf8(std::string_view(linha).substr(posicao - 1, largura)))
                                      : std::string();
}

// The import of the file into product `codProd` of the company (exits the run when it fails).
inline void Importar(TConexao& c, const std::filesystem::path& arquivo, const std::string& codProd) {
    TclsImportacaoEstruturaPropria importacao(c);
    if (importacao.ImportarArquivo({arquivo.string(), kInscricao, codProd, "0401", false}) !=
        TResultadoImportacao::Concluida) {
        std::fprintf(stderr, "A importação falhou: %s\n", importacao.MensagemErro().c_str());
        std::exit(1);
    }
}

// Reads the own-structure file as the import reads it, each line's fields cut and converted, with
// no check; gives each input to `insumo`.
template <typename Destino> void LerInsumos(const std::filesystem::path& arquivo, Destino&& insumo) {
    TclsLeitorArquivoTexto leitor(arquivo, 4037);
    std::string linha;
    while (leitor.LerLinha(linha)) {
        Insumo r;
        r.tipo = Campo(linha, 1, 1);
        r.ncm = Campo(linha, 2, 8);
        r.detalhe = Campo(linha, 10, 4);
        r.descricao = Campo(linha, 14, 254);
        r.coeficiente = std::strtod(Campo(linha, 268, 15).c_str(), nullptr) / 1e8;
        r.unidade = Campo(linha, 283, 2);
        r.codEmpresa = Campo(linha, 285, 30);
        r.especificacao = Campo(linha, 315, 4037 - 314);
        insumo(r);
    }
}

} // namespace estrutura_propria
