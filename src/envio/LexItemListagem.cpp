/*
 * Builds the fixed-width lines of the listing file and writes them along two paths that share the
 * same line builders, so both produce identical bytes. TEscritorArquivoLE owns its own partial
 * file and line buffer, and the listing source drives it in the order Iniciar, then GravarProduto
 * and GravarInsumo, then Terminar or Descartar. The record classes write into the module's single
 * g_arquivo instead: AbrirArquivo must come first, or each write throws ErroEntradaSaida, and
 * FecharArquivo or DescartarArquivo must come last. CampoCoeficienteLE turns the coefficient into
 * its zero-filled 20-digit field.
 */
#include "envio/LexItemListagem.h"

#include "comum/ArquivosPrivados.h"
#include "comum/Cp1252.h"
#include "comum/Erros.h"
#include "comum/Numeros.h"
#include "comum/Plataforma.h"
#include "comum/RotinasUteis.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Appends one field: its text as Windows-1252 bytes, then spaces up to `largura`; a longer
// text is kept whole. Each character is one byte, so the width is counted in bytes. A control
// character inside the text (a line break typed in a memo) becomes a space, so that it can
// neither split the record nor shift its fields.
void AcrescentarCampo(std::string& linha, std::string_view texto, size_t largura = 0) {
    // Recording where this field starts keeps the control-character pass and the width count on
    // this field alone, leaving the "P" or "I" mark and earlier fields untouched.
    const size_t inicio = linha.size();
    if (std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        linha.append(texto); // the same bytes in both encodings
    } else {
        // The line builders catch ErroConversao around these calls and turn it into ErroGeral
        // naming the item.
        linha += Utf8ParaCp1252(texto);
    }
    for (size_t i = inicio; i < linha.size(); ++i) {
        if (static_cast<unsigned char>(linha[i]) < ' ') {
            linha[i] = ' ';
        }
    }
    // For example, exp_codprod 7 becomes "7" plus three spaces to fill width 4, while 12345 stays
    // at five bytes and pushes every later field one place right.
    const size_t tamanho = linha.size() - inicio;
    if (tamanho < largura) {
        linha.append(largura - tamanho, ' ');
    }
}

std::string NaoGravado(const std::string& item, const std::string& motivo) {
    return "Não foi possível gravar " + item + " no arquivo da listagem de exportação: " + motivo;
}

// This is the file's first line; GravarLinhaModulo and Iniciar each add the CR LF after it.
constexpr std::string_view kVersao = "VERSAO 07/11/2018";
constexpr std::string_view kFimLinha = "\r\n";

// The file is created for `caminho`; the temporary folder is created first when it is missing.
void CriarArquivo(TArquivoParcial& arquivo, const std::string& caminho) {
    std::error_code erro;
    // The error code is not checked here; a folder that could not be made surfaces when Abrir
    // fails.
    CriarPastas(PastaTemporaria(), erro);
    arquivo.Abrir(caminho);
}

// The records' one file.
TArquivoParcial g_arquivo;

void GravarLinhaModulo(std::string_view bytes) {
    // Writing before AbrirArquivo, or after the file is closed, is refused here rather than passed
    // to the file.
    if (!g_arquivo.Aberto()) {
        throw ErroEntradaSaida("O arquivo da listagem de exportação não está aberto.");
    }
    g_arquivo.Gravar(bytes);
    g_arquivo.Gravar(kFimLinha);
}

} // namespace

void MontarLinhaProdutoLE(const ProdutoListagem& produto, std::string& linha) {
    // The model is trimmed once, so the line and any error message show the same text.
    const std::string modelo = Aparar(produto.exp_modprod);
    linha.assign("P");
    try {
        AcrescentarCampo(linha, produto.emp_inscvlt);
        AcrescentarCampo(linha, std::to_string(produto.exp_codprod), 4);
        AcrescentarCampo(linha, produto.codunid, 2);
        AcrescentarCampo(linha, produto.exp_ncmprod, 8);
        AcrescentarCampo(linha, produto.exp_codprodvlt, 4);
        AcrescentarCampo(linha, produto.exp_tipoprodvlt, 3);
        AcrescentarCampo(linha, modelo, 255);
        AcrescentarCampo(linha, produto.cus_codigo, 10);
        AcrescentarCampo(linha, produto.mod_codemp, 30);
    } catch (const ErroConversao& e) {
        throw ErroGeral(
            NaoGravado("o produto " + std::to_string(produto.exp_codprod) + " (\"" + modelo + "\")", e.what()));
    }
}

void MontarLinhaInsumoLE(const InsumoListagem& insumo, std::string& linha) {
    const std::string descricao = Aparar(insumo.exp_descins);
    const auto item = [&] {
        return "o insumo " + std::to_string(insumo.exp_codins) + " (\"" + descricao + "\") do produto " +
               std::to_string(insumo.exp_codprod);
    };
    // The coefficient is checked before linha is reset, so a refusal throws before any of this
    // input's fields are built.
    const std::optional<std::string> coeficiente = CampoCoeficienteLE(insumo.exp_coeftec);
    if (!coeficiente) {
        throw ErroGeral(NaoGravado(item(), "o coeficiente técnico " + FormatoGeral(insumo.exp_coeftec) +
                                               " não cabe no arquivo, que aceita de 0 a 99.999.999,9999999."));
    }
    linha.assign("I");
    try {
        AcrescentarCampo(linha, insumo.emp_inscvlt);
        AcrescentarCampo(linha, std::to_string(insumo.exp_codprod), 4);
        AcrescentarCampo(linha, std::to_string(insumo.exp_codins), 5);
        AcrescentarCampo(linha, insumo.codunid, 2);
        AcrescentarCampo(linha, insumo.exp_tipoins);
        AcrescentarCampo(linha, insumo.exp_ncmins, 8);
        AcrescentarCampo(linha, insumo.exp_detinsvlt, 4);
        // The field is already exactly 20 digits, so it is appended as it stands, with no padding
        // or conversion.
        linha += *coeficiente;
        AcrescentarCampo(linha, insumo.ins_codemp, 30);
        AcrescentarCampo(linha, descricao, 254);
        AcrescentarCampo(linha, Aparar(insumo.exp_espetec), 3723);
    } catch (const ErroConversao& e) {
        throw ErroGeral(NaoGravado(item(), e.what()));
    }
}

void TEscritorArquivoLE::Iniciar(const CabecalhoListagem&) {
    // The header argument is not used; the file is opened and the version line goes first.
    CriarArquivo(arquivo_, caminho_);
    linha_.assign(kVersao);
    linha_ += kFimLinha;
    arquivo_.Gravar(linha_);
}

void TEscritorArquivoLE::GravarProduto(const ProdutoListagem& produto) {
    // MontarLinhaProdutoLE starts with assign, so the reused buffer loses the previous line before
    // the line end is added.
    MontarLinhaProdutoLE(produto, linha_);
    linha_ += kFimLinha;
    arquivo_.Gravar(linha_);
}

void TEscritorArquivoLE::GravarInsumo(const InsumoListagem& insumo) {
    MontarLinhaInsumoLE(insumo, linha_);
    linha_ += kFimLinha;
    arquivo_.Gravar(linha_);
}

void TEscritorArquivoLE::Terminar() {
    // Concluir gives the file its final name; without it, only the partial file exists.
    arquivo_.Concluir();
}

void TEscritorArquivoLE::Descartar() noexcept {
    arquivo_.Descartar();
}

void TLExItemProduto::AbrirArquivo(const std::string& caminho) {
    // The version line is not written here; the caller must call GravarVersao next.
    CriarArquivo(g_arquivo, caminho);
}

void TLExItemProduto::GravarVersao() {
    GravarLinhaModulo(kVersao);
}

void TLExItemProduto::GravarProduto() {
    GravarLinhaModulo(LinhaProduto());
}

void TLExItemProduto::FecharArquivo() {
    g_arquivo.Concluir();
}

void TLExItemProduto::DescartarArquivo() {
    g_arquivo.Descartar();
}

std::string TLExItemProduto::LinhaProduto() const {
    std::string linha;
    // Copies this record's fields into a ProdutoListagem, so the record writes exactly the line
    // TEscritorArquivoLE would.
    MontarLinhaProdutoLE({Femp_inscvlt, Fexp_codprod, Fexp_codprodvlt, Fexp_ncmprod, Fexp_modprod, Fcodunid,
                          Fexp_tipoprodvlt, Fcus_codigo, Fmod_codemp},
                         linha);
    return linha;
}

void TLExItemInsumo::GravarInsumo() {
    GravarLinhaModulo(LinhaInsumo());
}

std::string TLExItemInsumo::LinhaInsumo() const {
    std::string linha;
    MontarLinhaInsumoLE({Femp_inscvlt, Fexp_codprodvlt, Fexp_codprod, Fexp_codins, Fcodunid, Fexp_tipoins, Fexp_ncmins,
                         Fexp_detinsvlt, Fexp_descins, Fexp_espetec, Fexp_coeftec, Fexp_status, Fins_codemp},
                        linha);
    return linha;
}

std::optional<std::string> CampoCoeficienteLE(double coeficiente) {
    // The negated test also rejects NaN, because every comparison with NaN is false.
    if (!(coeficiente >= 0.0 && coeficiente < 100'000'000.0)) {
        return std::nullopt;
    }
    // "#,##0.0000000" without its separators and leading zeros is the number of ten-millionths
    // (what TiraSeparadores gives, without reading the digits back as a number); a value that
    // rounds up to 100.000.000 has 16 digits.
    std::string digitos;
    // Takes the digits of the seven-decimal grouped text and skips leading zeros: 1234,5 gives
    // "12345000000", which is padded to "00000000012345000000". For 0, every zero is skipped, so
    // the empty string becomes twenty zeros.
    for (const char c : FormatarComMilhar(coeficiente, 7)) {
        if (c >= '0' && c <= '9' && !(c == '0' && digitos.empty())) {
            digitos.push_back(c);
        }
    }
    // A value just under the limit, such as 99999999,99999999, rounds to 100.000.000,0000000,
    // which gives 16 digits and is refused here.
    if (digitos.size() > 15) {
        return std::nullopt;
    }
    return CompletaEsquerda(digitos, 20, "0");
}
