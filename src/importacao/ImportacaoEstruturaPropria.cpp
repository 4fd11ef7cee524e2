/*
 * Imports inputs into one product, or validates the file without keeping anything; both paths run
 * the same loop in ImportarLinhas. ImportarArquivo may ask the user to confirm, makes sure a
 * transaction is open, stops at the first refused input by throwing its text, and commits; any
 * exception rolls back and is shown to the user. ValidarArquivo runs the loop inside a transaction
 * it never commits, counting each refusal and passing it to the caller. The callbacks AoRegistrar,
 * AoIniciarProgresso, AoProcessarEventos and AoAvancarProgresso are optional, since each is called
 * only when set.
 */
#include "importacao/ImportacaoEstruturaPropria.h"

#include "comum/CaixasMensagem.h"
#include "comum/Erros.h"
#include "comum/RotinasUteis.h"
#include "dados/GravacaoConcorrente.h"
#include "dados/SelAccessUsoGeral.h"
#include "importacao/FonteInsumos.h"
#include "importacao/clsLexInsumoTXT.h"
#include "regras/RegrasInsumo.h"

std::string TextoRecusa(const TRecusa& recusa) {
    // A refused own-structure line is its message alone; a sheet row adds its row and, when known,
    // its column: "Linha 7 da planilha, coluna \"NCM\": ...".
    if (!recusa.planilha) {
        return recusa.mensagem;
    }
    return "Linha " + std::to_string(recusa.numero) + " da planilha" +
           (recusa.coluna ? ", coluna \"" + *recusa.coluna + "\"" : std::string()) + ": " + recusa.mensagem;
}

void TclsImportacaoEstruturaPropria::Registrar(const std::string& linha) {
    if (AoRegistrar) {
        AoRegistrar(linha);
    }
}

TResultadoImportacao TclsImportacaoEstruturaPropria::ImportarArquivo(const TParametrosImportacao& parametros) {
    mensagemErro_.clear();
    try {
        Registrar("Início da Importação dos arquivos de Estrutura Própria\r\n");
        if (parametros.perguntar &&
            CaixaPergunta("Informação", "Deseja confirmar a importação dos arquivos de Estrutura Própria \r\nda "
                                        "empresa [" +
                                            parametros.inscricao + "] - [" + RazaoSocialEmpresa(parametros.inscricao) +
                                            "]?") != kBotaoSim) {
            return TResultadoImportacao::Cancelada;
        }
        // An already open transaction is used as it is, and it is committed or rolled back here
        // too.
        if (!conexao_.EmTransacao()) {
            conexao_.IniciarTransacao();
        }
        // The first refused input throws, so everything written before it is rolled back.
        ImportarLinhas(parametros, [](const TRecusa& recusa) { throw ErroGeral(TextoRecusa(recusa)); });
        conexao_.ConfirmarTransacao();
    } catch (const std::exception& e) {
        mensagemErro_ = e.what();
        // The engine may have ended the transaction itself (a full disk, for instance).
        if (conexao_.EmTransacao()) {
            try {
                conexao_.DesfazerTransacao();
            } catch (const std::exception&) {
                // The error that stopped the import is the one the user must see.
            }
        }
        CaixaErroOperacao(mensagemErro_);
        return TResultadoImportacao::Falhou;
    }
    Registrar("Fim da Importação.");
    CaixaInformacao("Informação", "Operação realizada com sucesso!");
    return TResultadoImportacao::Concluida;
}

TValidacaoArquivo TclsImportacaoEstruturaPropria::ValidarArquivo(const TParametrosImportacao& parametros,
                                                                 const std::function<void(const TRecusa&)>& aoRecusar) {
    // The rows are written and then discarded when the transaction ends, so validation cannot run
    // inside a transaction that is already open.
    if (conexao_.EmTransacao()) {
        throw ErroGeral("A validação do arquivo precisa de uma conexão sem transação aberta.");
    }
    TValidacaoArquivo validacao;
    TTransacao transacao(conexao_); // never confirmed: rolled back when it leaves scope
    // The number of inputs read, counting the refused ones.
    validacao.linhas = ImportarLinhas(parametros, [&validacao, &aoRecusar](const TRecusa& recusa) {
        ++validacao.invalidas;
        aoRecusar(recusa);
    });
    return validacao;
}

int TclsImportacaoEstruturaPropria::ImportarLinhas(const TParametrosImportacao& parametros,
                                                   const std::function<void(const TRecusa&)>& aoRecusar) {
    const std::unique_ptr<TFonteInsumos> fonte = AbrirFonteInsumos(parametros.arquivo);
    fonte->AoRegistrar = [this](const std::string& linha) { Registrar(linha); };
    // Only the spreadsheet source has a description, so an empty one marks an own-structure file.
    const bool planilha = !fonte->Descricao().empty();
    if (planilha) {
        Registrar("Lendo " + fonte->Descricao() + ".");
    }
    // Contar also resets the source, so the loop below starts at the first input.
    const int linhas = fonte->Contar();
    if (linhas <= 0) {
        throw ErroGeral("Erro no Arquivo! Este encontra-se VAZIO.");
    }
    if (AoIniciarProgresso) {
        AoIniciarProgresso(linhas);
    }
    Registrar("Recebendo arquivo de insumo - [" + std::to_string(linhas) + "] registros\r\n");

    // The product is held for the import's transaction: another clerk who deletes it meanwhile
    // waits, and a product deleted before the import began refuses it (no orphan inputs).
    TravarPai(TRegistroConcorrente::Produto, {parametros.inscricao, parametros.codProd}, conexao_);
    const TDestinoInsumos destino{parametros.inscricao, parametros.codProd, parametros.codProdVlt};
    TclsInfoInsumoTXT insumo;
    // One instance is passed to every Validar call in this run.
    TConsultasReferenciaMemorizadas consultas;
    int numero = 0;
    int lidas = 0;
    while (fonte->Proximo(insumo, destino, numero)) {
        ++lidas;
        if (AoProcessarEventos) {
            AoProcessarEventos();
        }
        if (insumo.Validar(consultas)) {
            insumo.Gravar();
        } else {
            const auto coluna = insumo.ColunaErro();
            // The column name is looked up only when the input reports a column; for an
            // own-structure file NomeColuna gives nothing anyway.
            aoRecusar({numero, coluna ? fonte->NomeColuna(*coluna) : std::nullopt, insumo.MensagemErro(), planilha});
        }
        if (AoAvancarProgresso) {
            AoAvancarProgresso();
        }
    }
    return lidas;
}
