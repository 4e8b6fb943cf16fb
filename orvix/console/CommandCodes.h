#pragma once
// The command codes of the console and the printer DLL function each calls:
// X(code, function, what comes back, (arguments in call order)).
//
// Arguments, built from the command's fields (see CommandCall):
//   S(i)  the text of field i            N(i)  the number in field i
//   B(i)  1 when field i holds 1, else 0 R(k)  the buffer of returned value k
//   Empty() an empty text, Zero() the number 0, Byte() / Int() a one-byte / int result.
// What comes back: None, One, Two or Three returned values; Habilitado,
// Habilitada (the byte as text) and Number (the int as "%d"), each one value
// given only when the function succeeded.
//
// The function names are the slots of PrinterDllTable and the calls are
// compiled against its pointer types, so a code cannot call a function that
// does not exist or pass it a different number or kind of arguments.
// Code 5081 has no function, nor has any code from 5170 on.
#define ORVIX_COMMAND_CODES(X)                                                                                 \
    X(5000, TIREL_Fiscal_Abrir_Cupom, None, (S(1), S(2), S(3), S(4), N(5)))                                    \
    X(5001, TIREL_Fiscal_Vender_Item, None, (S(1), S(2), S(3), N(4), S(5), S(6), N(7), S(8), N(9)))            \
    X(5002, TIREL_Fiscal_Vender_ItemEX, None, (S(1), S(2), S(3), N(4), S(5), S(6), N(7), S(8), N(9), B(10)))   \
    X(5003, TIREL_Fiscal_Vender_Item_AD, None,                                                                 \
      (S(1), S(2), S(3), N(4), S(5), S(6), N(7), S(8), N(9), N(10), N(11)))                                    \
    X(5004, TIREL_Fiscal_Obter_SubTotal, One, (R(1)))                                                          \
    X(5005, TIREL_Fiscal_Pagamento, None, (S(1), S(2), N(3), S(4), S(5)))                                      \
    X(5006, TIREL_Fiscal_Desconto_Acrescimo_Item, None, (S(1), N(2), B(3), B(4)))                              \
    X(5007, TIREL_Fiscal_Desconto_Acrescimo_ItemEX, None, (S(1), S(2), N(3), B(4), B(5)))                      \
    X(5008, TIREL_Fiscal_Desconto_Acrescimo_Subtotal, None, (S(1), N(2), B(3), B(4)))                          \
    X(5009, TIREL_Fiscal_Cancelar_Cupom, None, ())                                                             \
    X(5010, TIREL_Fiscal_Cancelar_CupomEX, None, ())                                                           \
    X(5011, TIREL_Fiscal_Cancelar_Item, None, (S(1)))                                                          \
    X(5012, TIREL_Fiscal_Cancelar_Ultimo_Item, None, ())                                                       \
    X(5013, TIREL_Fiscal_Cancelar_Desconto_Acrescimo_Item, None, (B(1)))                                       \
    X(5014, TIREL_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX, None, (S(1), B(2)))                               \
    X(5015, TIREL_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal, None, (B(1)))                                   \
    X(5016, TIREL_Fiscal_Cancelar_Item_Parcial, None, (S(1), S(2), N(3)))                                      \
    X(5017, TIREL_Fiscal_Imprimir_Mensagem, None, (S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8)))            \
    X(5018, TIREL_Fiscal_Imprimir_MensagemEX, None, (S(1)))                                                    \
    X(5019, TIREL_Fiscal_Configurar_Codigo_Barras_Mensagem, None, (N(1), N(2), N(3), N(4), N(5), N(6)))        \
    X(5020, TIREL_Fiscal_Fechar_CupomEX, One, (R(1)))                                                          \
    X(5021, TIREL_Fiscal_Fechar_Cupom, None, (B(1), B(2)))                                                     \
    X(5022, TIREL_Fiscal_Dados_Consumidor, None, (S(1), S(2), S(3), S(4), N(5)))                               \
    X(5023, TIREL_NaoFiscal_Abrir_Comprovante, None, (S(1), S(2), S(3), S(4), N(5)))                           \
    X(5024, TIREL_NaoFiscal_Vender_Item, None, (S(1), S(2), N(3)))                                             \
    X(5025, TIREL_NaoFiscal_Desconto_Acrescimo_Item, None, (S(1), N(2), B(3), B(4)))                           \
    X(5026, TIREL_NaoFiscal_Desconto_Acrescimo_ItemEX, None, (S(1), S(2), N(3), B(4), B(5)))                   \
    X(5027, TIREL_NaoFiscal_Desconto_Acrescimo_Subtotal, None, (S(1), N(2), B(3), B(4)))                       \
    X(5028, TIREL_NaoFiscal_Pagamento, None, (S(1), S(2), N(3), S(4), S(5)))                                   \
    X(5029, TIREL_NaoFiscal_Cancelar_Item, None, (S(1)))                                                       \
    X(5030, TIREL_NaoFiscal_Cancelar_Ultimo_Item, None, ())                                                    \
    X(5031, TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_Item, None, (B(1)))                                    \
    X(5032, TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX, None, (S(1), B(2)))                            \
    X(5033, TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal, None, (B(1)))                                \
    X(5034, TIREL_NaoFiscal_Cancelar_Comprovante, None, ())                                                    \
    X(5035, TIREL_NaoFiscal_Cancelar_ComprovanteEX, None, ())                                                  \
    X(5036, TIREL_NaoFiscal_Fechar_Comprovante, None, (B(1)))                                                  \
    X(5037, TIREL_NaoFiscal_Abrir_CCD, None, (S(1), S(2), N(3), S(4)))                                         \
    X(5038, TIREL_NaoFiscal_Abrir_Relatorio_Gerencial, None, (S(1)))                                           \
    X(5039, TIREL_NaoFiscal_Imprimir_LinhaEX, None, (S(1)))                                                    \
    X(5040, TIREL_NaoFiscal_Imprimir_Linha, None, (S(1)))                                                      \
    X(5041, TIREL_NaoFiscal_Imprimir_15Linhas, None,                                                           \
      (S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9), S(10), S(11), S(12), S(13), S(14), S(15)))        \
    X(5042, TIREL_NaoFiscal_Fechar_CCD, None, (B(1)))                                                          \
    X(5043, TIREL_NaoFiscal_Fechar_Relatorio_Gerencial, None, (B(1)))                                          \
    X(5044, TIREL_NaoFiscal_Cancelar_CCD, None, (S(1), S(2), N(3), S(4), S(5)))                                \
    X(5045, TIREL_NaoFiscal_Cancelar_Pagamento, None, (S(1), S(2), S(3), N(4)))                                \
    X(5046, TIREL_NaoFiscal_Nova_Parcela_CCD, None, ())                                                        \
    X(5047, TIREL_NaoFiscal_Nova_Via_CCD, None, ())                                                            \
    X(5048, TIREL_NaoFiscal_Reimprimir_CCD, None, ())                                                          \
    X(5049, TIREL_NaoFiscal_Sangria, None, (S(1), N(2)))                                                       \
    X(5050, TIREL_NaoFiscal_Fundo_Troco, None, (S(1), N(2)))                                                   \
    X(5051, TIREL_NaoFiscal_Imprimir_Codigo_Barras, None, (N(1), N(2), N(3), N(4), N(5), S(6)))                \
    X(5052, TIREL_NaoFiscal_Obter_SubTotal, One, (R(1)))                                                       \
    X(5053, TIREL_RelatorioFiscal_LeituraX, None, ())                                                          \
    X(5054, TIREL_RelatorioFiscal_RZ, One, (S(1), S(2), N(3), R(1)))                                           \
    X(5055, TIREL_RelatorioFiscal_RZEX, None, (N(1)))                                                          \
    X(5056, TIREL_RelatorioFiscal_Leitura_MF, None, (S(1), S(2), N(3), Empty(), Empty(), Zero(), Zero()))      \
    X(5057, TIREL_RelatorioFiscal_Salvar_LeituraX, None, (S(1)))                                               \
    X(5058, TIREL_RelatorioFiscal_Abrir_Jornada, None, ())                                                     \
    X(5059, TIREL_Obter_Dados_Usuario, One, (R(1)))                                                            \
    X(5060, TIREL_Obter_Tabela_Aliquotas, One, (R(1)))                                                         \
    X(5061, TIREL_Obter_Tabela_Aliquotas_Cupom, Three, (R(1), R(2), R(3)))                                     \
    X(5062, TIREL_Obter_Tabela_Pagamentos, One, (R(1)))                                                        \
    X(5063, TIREL_Obter_Tabela_NaoFiscais, One, (R(1)))                                                        \
    X(5064, TIREL_Obter_Tabela_Relatorios_Gerenciais, One, (R(1)))                                             \
    X(5065, TIREL_Obter_Total_Cancelado, One, (R(1)))                                                          \
    X(5066, TIREL_Obter_Total_Aliquotas, One, (R(1)))                                                          \
    X(5067, TIREL_Obter_Total_Bruto, One, (R(1)))                                                              \
    X(5068, TIREL_Obter_Total_Descontos, One, (R(1)))                                                          \
    X(5069, TIREL_Obter_Total_Acrescimos, One, (R(1)))                                                         \
    X(5070, TIREL_Obter_Total_Troco, One, (R(1)))                                                              \
    X(5071, TIREL_Obter_Venda_Liquida_ICMS, One, (R(1)))                                                       \
    X(5072, TIREL_Obter_Venda_Liquida_ISSQN, One, (R(1)))                                                      \
    X(5073, TIREL_Obter_Total_ICMS, One, (R(1)))                                                               \
    X(5074, TIREL_Obter_Total_ISSQN, One, (R(1)))                                                              \
    X(5075, TIREL_Obter_Dados_Impressora, One, (R(1)))                                                         \
    X(5076, TIREL_Obter_Cliche_Usuario, One, (R(1)))                                                           \
    X(5077, TIREL_Obter_Data_Hora_Jornada, One, (R(1)))                                                        \
    X(5078, TIREL_Obter_Numero_ECF_Loja, One, (R(1)))                                                          \
    X(5079, TIREL_Obter_Hora_Relogio, One, (R(1)))                                                             \
    X(5080, TIREL_Obter_Simbolo_Moeda, One, (R(1)))                                                            \
    X(5082, TIREL_Obter_Casas_Decimais, One, (R(1)))                                                           \
    X(5083, TIREL_Obter_Desconto_Iss, One, (R(1)))                                                             \
    X(5084, TIREL_Obter_Contadores, One, (R(1)))                                                               \
    X(5085, TIREL_Obter_Estado_Impressora, One, (R(1)))                                                        \
    X(5086, TIREL_Obter_GT, One, (R(1)))                                                                       \
    X(5087, TIREL_Obter_Linhas_Impressas, One, (R(1)))                                                         \
    X(5088, TIREL_Obter_Linhas_Impressas_RG, One, (R(1)))                                                      \
    X(5089, TIREL_Obter_Linhas_Impressas_CCD, One, (R(1)))                                                     \
    X(5090, TIREL_Obter_Dados_Jornada, One, (R(1)))                                                            \
    X(5091, TIREL_Obter_Caracteres_Linha, One, (R(1)))                                                         \
    X(5092, TIREL_Obter_Operador, One, (R(1)))                                                                 \
    X(5093, TIREL_Obter_Numero_Ultimo_Item, One, (R(1)))                                                       \
    X(5094, TIREL_Obter_Informacao_Item, One, (S(1), R(1)))                                                    \
    X(5095, TIREL_Obter_Estado_Cupom, One, (R(1)))                                                             \
    X(5096, TIREL_Obter_Informacao_Ultimo_Documento, One, (R(1)))                                              \
    X(5097, TIREL_Obter_Estado_Corte_Papel, Habilitado, (Byte()))                                              \
    X(5098, TIREL_Obter_Linhas_Impressas_Vendas, One, (R(1)))                                                  \
    X(5099, TIREL_Obter_Linhas_Impressas_Pagamentos, One, (R(1)))                                              \
    X(5100, TIREL_Obter_Total_Itens_Vendidos, One, (R(1)))                                                     \
    X(5101, TIREL_Obter_Estado_Memoria_Fiscal, One, (R(1)))                                                    \
    X(5102, TIREL_Obter_Estado_MFD, One, (R(1)))                                                               \
    X(5103, TIREL_Obter_Total_Leituras_X_Impressas, One, (R(1)))                                               \
    X(5104, TIREL_Obter_Estado_Horario_Verao, Habilitado, (Byte()))                                            \
    X(5105, TIREL_Obter_Venda_Bruta, Two, (R(1), R(2)))                                                        \
    X(5106, TIREL_Obter_Mensagem_Erro, One, (S(1), R(1)))                                                      \
    X(5107, TIREL_Obter_Dados_MF_MFD, None, (S(1), S(2), N(3), N(4), N(5), N(6), S(7)))                        \
    X(5108, TIREL_Obter_Versao_DLL, One, (R(1)))                                                               \
    X(5109, TIREL_Obter_Total_JornadaEX, One, (S(1), S(2), R(1)))                                              \
    X(5110, TIREL_Obter_Dados_Ultima_RZ, One, (R(1)))                                                          \
    X(5111, TIREL_Obter_Dados_Arquivos_MF_MFD, None, (S(1), S(2), N(3), N(4), N(5), N(6), S(7), S(8), S(9)))   \
    X(5112, TIREL_Obter_AtoCOTEPE_SeparadoEX, None, (S(1), N(2)))                                              \
    X(5113, TIREL_Obter_Arquivos_Binarios, None, (S(1), S(2), N(3), S(4), S(5)))                               \
    X(5114, TIREL_Obter_Arquivo_Binario_MF, None, (S(1)))                                                      \
    X(5115, TIREL_Obter_Arquivo_Binario_MFD, None, (S(1)))                                                     \
    X(5116, TIREL_Obter_Versao_SWBasicoEX, Three, (R(1), R(2), R(3)))                                          \
    X(5117, TIREL_Obter_Codigo_Nacional_ECF, Two, (R(1), R(2)))                                                \
    X(5118, TIREL_Obter_Numero_Usuario, One, (R(1)))                                                           \
    X(5119, TIREL_Obter_Arredonda_Trunca_Fabricacao, Two, (R(1), R(2)))                                        \
    X(5120, TIREL_Obter_Log_Comandos, Two, (R(1), R(2)))                                                       \
    X(5121, TIREL_Obter_Estado_ReducaoZ_Automatica, Habilitada, (Byte()))                                      \
    X(5122, TIREL_Config_Aliquota, None, (S(1), B(2)))                                                         \
    X(5123, TIREL_Config_Relatorio_Gerencial, None, (S(1)))                                                    \
    X(5124, TIREL_Ajustar_Relogio, None, (S(1), S(2), B(3)))                                                   \
    X(5125, TIREL_Config_Forma_PagamentoEX, None, (B(1), S(2)))                                                \
    X(5126, TIREL_Config_Totalizador_NaoFiscal, Number, (S(1), Int()))                                         \
    X(5127, TIREL_Config_Horario_Verao, None, ())                                                              \
    X(5128, TIREL_Config_Espaco_Entre_Documentos, None, (S(1)))                                                \
    X(5129, TIREL_Config_Espaco_Entre_Linhas, None, (S(1)))                                                    \
    X(5130, TIREL_Config_Habilita_Logotipo, None, (B(1)))                                                      \
    X(5131, TIREL_Config_Logotipo, None, (S(1), N(2), S(3)))                                                   \
    X(5132, TIREL_Config_Operador, None, (S(1)))                                                               \
    X(5133, TIREL_Config_OperadorEX, None, (S(1), N(2)))                                                       \
    X(5134, TIREL_Config_Corte_Papel, None, (B(1)))                                                            \
    X(5135, TIREL_Config_Serial_Impressora, None, (S(1)))                                                      \
    X(5136, TIREL_Config_Dados_Sintegra, None,                                                                 \
      (S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9), S(10), S(11)))                                    \
    X(5137, TIREL_Config_Download_Segmentado_MFD, None, (B(1)))                                                \
    X(5138, TIREL_Config_Habilita_CAT52_Auto, None, (N(1)))                                                    \
    X(5139, TIREL_Config_Habilita_RJSSER16_Auto, None, (N(1)))                                                 \
    X(5140, TIREL_Config_Habilita_Mensagem_Cupom_Mania, None, (N(1)))                                          \
    X(5141, TIREL_Config_Habilita_PAFECF_Auto, None, (N(1)))                                                   \
    X(5142, TIREL_Config_Dados_PAFECF, None, (S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8)))                 \
    X(5143, TIREL_Config_Mensagem_Aplicacao, None, (S(1), S(2)))                                               \
    X(5144, TIREL_Config_Mensagem_Aplicacao_Auto, None, (S(1), S(2)))                                          \
    X(5145, TIREL_Config_Habilita_Sintegra_Auto, None, (N(1)))                                                 \
    X(5146, TIREL_Config_Habilita_EAD, None, (B(1)))                                                           \
    X(5147, TIREL_Config_ReducaoZ_Automatica, None, (B(1)))                                                    \
    X(5148, TIREL_Cheque_Configurar_Moeda, None, (S(1), S(2)))                                                 \
    X(5149, TIREL_Cheque_Configurar_Parametros1, None, (S(1), S(2), S(3), S(4), S(5), S(6), S(7)))             \
    X(5150, TIREL_Cheque_Configurar_Parametros2, None,                                                         \
      (S(1), S(2), S(3), S(4), S(5), S(6), S(7), S(8), S(9), S(10)))                                           \
    X(5151, TIREL_Cheque_Imprimir, None, (S(1), S(2), N(3), S(4), S(5), S(6), S(7)))                           \
    X(5152, TIREL_Cheque_ImprimirEX, None, (S(1), S(2), N(3), S(4), S(5), S(6), S(7)))                         \
    X(5153, TIREL_Cheque_Preparar_Endosso, None, ())                                                           \
    X(5154, TIREL_Cheque_Endosso_Estacao, None, (S(1), S(2), N(3)))                                            \
    X(5155, TIREL_Cheque_Imprimir_Endosso, None, (S(1)))                                                       \
    X(5156, TIREL_Cheque_Ejetar_Endosso, None, ())                                                             \
    X(5157, TIREL_Cheque_Cancelar_Impressao, None, ())                                                         \
    X(5158, TIREL_Cheque_Endosso_EstacaoEX, None, (S(1), S(2), N(3), S(4)))                                    \
    X(5159, TIREL_Cheque_Endosso_EstacaoCFG, None, (S(1), S(2), N(3), S(4), B(5)))                             \
    X(5160, TIREL_Cheque_Ler_MICR, One, (R(1)))                                                                \
    X(5161, TIREL_Impressora_Abrir_Gaveta, None, ())                                                           \
    X(5162, TIREL_Impressora_Cortar_Papel, None, ())                                                           \
    X(5163, TIREL_Impressora_Avancar_Papel, None, (N(1)))                                                      \
    X(5164, TIREL_Autenticar_Imprimir, None, (S(1)))                                                           \
    X(5165, TIREL_Autenticar_Reimprimir, None, ())                                                             \
    X(5166, TIREL_Excluir_Aliquota, None, (S(1)))                                                              \
    X(5167, TIREL_Excluir_Relatorio_Gerencial, None, (S(1)))                                                   \
    X(5168, TIREL_Excluir_Forma_Pagamento, None, (S(1)))                                                       \
    X(5169, TIREL_Excluir_NaoFiscal, None, (S(1)))                                                             \

