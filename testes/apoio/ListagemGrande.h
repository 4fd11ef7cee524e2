#pragma once
// A listing that fills every field of the export file to its width, for the round trips of the
// export file: products of company kInscricaoListagemGrande, each with inputs of the four types,
// accented and mixed-case texts of the longest lengths (model 255, cost centre 10, company model
// code 30, input description 254, part number 30, technical specification 3723), coefficients
// from 0,0000001 to 99.999.999,9999999, and the reference tables that let the product and input
// windows accept every one of them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class TConexao;

inline constexpr const char* kInscricaoListagemGrande = "200345678";

// The reference tables (zone products, types, NCM codes and their items and item details) and the
// units the listing uses.
void CriarReferenciasListagemGrande(TConexao& conexao);

// The company and its listing: products 1 to `produtos`, each with inputs 1 to `insumos`, in one
// transaction.
void CriarListagemGrande(TConexao& conexao, int produtos, int insumos);

// Writes the export file of the company's listing (all its products, or those asked for, in this
// order) at `caminho`, as the send run writes it.
void GravarArquivoLE(TConexao& conexao, const std::filesystem::path& caminho, const std::string& inscricao,
                     std::optional<std::vector<int32_t>> produtos = std::nullopt);

// The lines of a file, without their CR LF.
std::vector<std::string> LinhasDoArquivo(const std::filesystem::path& caminho);
