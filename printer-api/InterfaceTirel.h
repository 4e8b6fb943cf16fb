// The exports of "InterfaceTirel.dll", the Tirel printer DLL, in binding order.
// Orvix binds them at run time into PrinterDllTable; the simulated printer
// defines them. Both take the signatures from this one list, so they cannot drift.
//
// Every export uses the standard Windows calling convention and returns an int,
// 0 meaning success. Arguments are 32-bit: `const char*` for input texts, `char*`
// for output text buffers filled by the DLL, `int` for numbers and 0/1 flags,
// `unsigned char*` / `int*` for one-byte and int results.
#pragma once

// X(name, (parameters), (argument names))
#define TIREL_EXPORTS(X)                                                                          \
    /* Ports */                                                                                   \
    X(TIREL_Serial_Abrir_Porta, (int speed, unsigned short port), (speed, port))                  \
    X(TIREL_Serial_Abrir_Fechar_Porta_CMD, (int open), (open))                                    \
    X(TIREL_Serial_Abrir_PortaAD, (char* speedText, char* portText), (speedText, portText))       \
    X(TIREL_Serial_Abrir_PortaEX, (void), ())                                                     \
    X(TIREL_Serial_Fechar_Porta, (void), ())                                                      \
    X(TIREL_Serial_Obter_Estado_Com, (char* state), (state))                                      \
    X(TIREL_Serial_Config_Simplificada, (int speed, int port), (speed, port))                     \
    /* Fiscal coupon */                                                                           \
    X(TIREL_Fiscal_Abrir_Cupom,                                                                   \
      (const char* cpfCnpj, const char* name, const char* address, const char* addressLine2,     \
       int printConsumer),                                                                        \
      (cpfCnpj, name, address, addressLine2, printConsumer))                                      \
    X(TIREL_Fiscal_Vender_Item,                                                                   \
      (const char* code, const char* description, const char* taxCode, int quantityDecimals,     \
       const char* quantity, const char* unitPrice, int discountKind, const char* discount,       \
       int priceDecimals),                                                                        \
      (code, description, taxCode, quantityDecimals, quantity, unitPrice, discountKind, discount, \
       priceDecimals))                                                                            \
    X(TIREL_Fiscal_Vender_ItemEX,                                                                 \
      (const char* code, const char* description, const char* taxCode, int quantityDecimals,     \
       const char* quantity, const char* unitPrice, int discountKind, const char* discount,       \
       int priceDecimals, int truncate),                                                          \
      (code, description, taxCode, quantityDecimals, quantity, unitPrice, discountKind, discount, \
       priceDecimals, truncate))                                                                  \
    X(TIREL_Fiscal_Vender_Item_AD,                                                                \
      (const char* code, const char* description, const char* taxCode, int quantityDecimals,     \
       const char* quantity, const char* unitPrice, int discountKind, const char* discount,       \
       int priceDecimals, int iat, int ippt),                                                     \
      (code, description, taxCode, quantityDecimals, quantity, unitPrice, discountKind, discount, \
       priceDecimals, iat, ippt))                                                                 \
    X(TIREL_Fiscal_Obter_SubTotal, (char* subtotal), (subtotal))                                  \
    X(TIREL_Fiscal_Pagamento,                                                                     \
      (const char* payment, const char* amount, int installments, const char* note1,             \
       const char* note2),                                                                        \
      (payment, amount, installments, note1, note2))                                              \
    X(TIREL_Fiscal_Desconto_Acrescimo_Item,                                                       \
      (const char* value, int itemNumber, int surcharge, int percent),                           \
      (value, itemNumber, surcharge, percent))                                                    \
    X(TIREL_Fiscal_Desconto_Acrescimo_ItemEX,                                                     \
      (const char* itemNumber, const char* value, int valueKind, int surcharge, int percent),    \
      (itemNumber, value, valueKind, surcharge, percent))                                         \
    X(TIREL_Fiscal_Desconto_Acrescimo_Subtotal,                                                   \
      (const char* value, int valueKind, int surcharge, int percent),                            \
      (value, valueKind, surcharge, percent))                                                     \
    X(TIREL_Fiscal_Cancelar_Cupom, (void), ())                                                    \
    X(TIREL_Fiscal_Cancelar_CupomEX, (void), ())                                                  \
    X(TIREL_Fiscal_Cancelar_Item, (const char* itemNumber), (itemNumber))                         \
    X(TIREL_Fiscal_Cancelar_Ultimo_Item, (void), ())                                              \
    X(TIREL_Fiscal_Cancelar_Desconto_Acrescimo_Item, (int surcharge), (surcharge))                \
    X(TIREL_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX, (const char* itemNumber, int surcharge),   \
      (itemNumber, surcharge))                                                                    \
    X(TIREL_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal, (int surcharge), (surcharge))            \
    X(TIREL_Fiscal_Cancelar_Item_Parcial,                                                         \
      (const char* itemNumber, const char* quantity, int quantityDecimals),                      \
      (itemNumber, quantity, quantityDecimals))                                                   \
    X(TIREL_Fiscal_Imprimir_Mensagem,                                                             \
      (const char* line1, const char* line2, const char* line3, const char* line4,               \
       const char* line5, const char* line6, const char* line7, const char* line8),              \
      (line1, line2, line3, line4, line5, line6, line7, line8))                                   \
    X(TIREL_Fiscal_Imprimir_MensagemEX, (const char* message), (message))                         \
    X(TIREL_Fiscal_Configurar_Codigo_Barras_Mensagem,                                             \
      (int symbology, int height, int width, int position, int font, int margin),                \
      (symbology, height, width, position, font, margin))                                         \
    X(TIREL_Fiscal_Fechar_CupomEX, (char* reply), (reply))                                        \
    X(TIREL_Fiscal_Fechar_Cupom, (int cutPaper, int openDrawer), (cutPaper, openDrawer))          \
    X(TIREL_Fiscal_Dados_Consumidor,                                                              \
      (const char* cpfCnpj, const char* name, const char* address, const char* addressLine2,     \
       int printNow),                                                                             \
      (cpfCnpj, name, address, addressLine2, printNow))                                           \
    /* Non-fiscal documents */                                                                    \
    X(TIREL_NaoFiscal_Abrir_Comprovante,                                                          \
      (const char* cpfCnpj, const char* name, const char* address, const char* addressLine2,     \
       int printConsumer),                                                                        \
      (cpfCnpj, name, address, addressLine2, printConsumer))                                      \
    X(TIREL_NaoFiscal_Vender_Item, (const char* totalizer, const char* amount, int option),       \
      (totalizer, amount, option))                                                                \
    X(TIREL_NaoFiscal_Desconto_Acrescimo_Item,                                                    \
      (const char* value, int itemNumber, int surcharge, int percent),                           \
      (value, itemNumber, surcharge, percent))                                                    \
    X(TIREL_NaoFiscal_Desconto_Acrescimo_ItemEX,                                                  \
      (const char* itemNumber, const char* value, int valueKind, int surcharge, int percent),    \
      (itemNumber, value, valueKind, surcharge, percent))                                         \
    X(TIREL_NaoFiscal_Desconto_Acrescimo_Subtotal,                                                \
      (const char* value, int valueKind, int surcharge, int percent),                            \
      (value, valueKind, surcharge, percent))                                                     \
    X(TIREL_NaoFiscal_Pagamento,                                                                  \
      (const char* payment, const char* amount, int installments, const char* note1,             \
       const char* note2),                                                                        \
      (payment, amount, installments, note1, note2))                                              \
    X(TIREL_NaoFiscal_Cancelar_Item, (const char* itemNumber), (itemNumber))                      \
    X(TIREL_NaoFiscal_Cancelar_Ultimo_Item, (void), ())                                           \
    X(TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_Item, (int surcharge), (surcharge))             \
    X(TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX, (const char* itemNumber, int surcharge),\
      (itemNumber, surcharge))                                                                    \
    X(TIREL_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal, (int surcharge), (surcharge))         \
    X(TIREL_NaoFiscal_Cancelar_Comprovante, (void), ())                                           \
    X(TIREL_NaoFiscal_Cancelar_ComprovanteEX, (void), ())                                         \
    X(TIREL_NaoFiscal_Fechar_Comprovante, (int cutPaper), (cutPaper))                             \
    X(TIREL_NaoFiscal_Abrir_CCD,                                                                  \
      (const char* payment, const char* amount, int installments, const char* coo),              \
      (payment, amount, installments, coo))                                                       \
    X(TIREL_NaoFiscal_Abrir_Relatorio_Gerencial, (const char* report), (report))                  \
    X(TIREL_NaoFiscal_Imprimir_Linha, (const char* line), (line))                                 \
    X(TIREL_NaoFiscal_Imprimir_LinhaEX, (const char* line), (line))                               \
    X(TIREL_NaoFiscal_Imprimir_15Linhas,                                                          \
      (const char* line1, const char* line2, const char* line3, const char* line4,               \
       const char* line5, const char* line6, const char* line7, const char* line8,               \
       const char* line9, const char* line10, const char* line11, const char* line12,            \
       const char* line13, const char* line14, const char* line15),                              \
      (line1, line2, line3, line4, line5, line6, line7, line8, line9, line10, line11, line12,     \
       line13, line14, line15))                                                                   \
    X(TIREL_NaoFiscal_Fechar_CCD, (int cutPaper), (cutPaper))                                     \
    X(TIREL_NaoFiscal_Fechar_Relatorio_Gerencial, (int cutPaper), (cutPaper))                     \
    X(TIREL_NaoFiscal_Cancelar_CCD,                                                               \
      (const char* payment, const char* amount, int installments, const char* coo,               \
       const char* cpfCnpj),                                                                      \
      (payment, amount, installments, coo, cpfCnpj))                                              \
    X(TIREL_NaoFiscal_Cancelar_Pagamento,                                                         \
      (const char* fromPayment, const char* toPayment, const char* amount, int installments),    \
      (fromPayment, toPayment, amount, installments))                                             \
    X(TIREL_NaoFiscal_Nova_Parcela_CCD, (void), ())                                               \
    X(TIREL_NaoFiscal_Nova_Via_CCD, (void), ())                                                   \
    X(TIREL_NaoFiscal_Reimprimir_CCD, (void), ())                                                 \
    X(TIREL_NaoFiscal_Sangria, (const char* amount, int option), (amount, option))                \
    X(TIREL_NaoFiscal_Fundo_Troco, (const char* amount, int option), (amount, option))            \
    X(TIREL_NaoFiscal_Imprimir_Codigo_Barras,                                                     \
      (int symbology, int height, int width, int position, int font, const char* code),          \
      (symbology, height, width, position, font, code))                                           \
    X(TIREL_NaoFiscal_Obter_SubTotal, (char* subtotal), (subtotal))                               \
    /* Fiscal reports */                                                                          \
    X(TIREL_RelatorioFiscal_LeituraX, (void), ())                                                 \
    X(TIREL_RelatorioFiscal_RZ, (const char* date, const char* time, int option, char* reply),    \
      (date, time, option, reply))                                                                \
    X(TIREL_RelatorioFiscal_RZEX, (int option), (option))                                         \
    X(TIREL_RelatorioFiscal_Leitura_MF,                                                           \
      (const char* start, const char* end, int type, const char* mirrorPath, const char* header, \
       int copies, int reserved),                                                                 \
      (start, end, type, mirrorPath, header, copies, reserved))                                   \
    X(TIREL_RelatorioFiscal_Salvar_LeituraX, (const char* path), (path))                          \
    X(TIREL_RelatorioFiscal_Abrir_Jornada, (void), ())                                            \
    /* Queries */                                                                                 \
    X(TIREL_Obter_Dados_Usuario, (char* data), (data))                                            \
    X(TIREL_Obter_Tabela_Aliquotas, (char* table), (table))                                       \
    X(TIREL_Obter_Tabela_Aliquotas_Cupom, (char* rates, char* amounts, char* taxes),              \
      (rates, amounts, taxes))                                                                    \
    X(TIREL_Obter_Tabela_Pagamentos, (char* table), (table))                                      \
    X(TIREL_Obter_Tabela_NaoFiscais, (char* table), (table))                                      \
    X(TIREL_Obter_Tabela_Relatorios_Gerenciais, (char* table), (table))                           \
    X(TIREL_Obter_Total_Cancelado, (char* value), (value))                                        \
    X(TIREL_Obter_Total_Aliquotas, (char* value), (value))                                        \
    X(TIREL_Obter_Total_Bruto, (char* value), (value))                                            \
    X(TIREL_Obter_Total_Descontos, (char* value), (value))                                        \
    X(TIREL_Obter_Total_Acrescimos, (char* value), (value))                                       \
    X(TIREL_Obter_Total_Troco, (char* value), (value))                                            \
    X(TIREL_Obter_Venda_Liquida_ICMS, (char* value), (value))                                     \
    X(TIREL_Obter_Venda_Liquida_ISSQN, (char* value), (value))                                    \
    X(TIREL_Obter_Total_ICMS, (char* value), (value))                                             \
    X(TIREL_Obter_Total_ISSQN, (char* value), (value))                                            \
    X(TIREL_Obter_Dados_Impressora, (char* data), (data))                                         \
    X(TIREL_Obter_Cliche_Usuario, (char* cliche), (cliche))                                       \
    X(TIREL_Obter_Data_Hora_Jornada, (char* dateTime), (dateTime))                                \
    X(TIREL_Obter_Numero_ECF_Loja, (char* number), (number))                                      \
    X(TIREL_Obter_Hora_Relogio, (char* clock), (clock))                                           \
    X(TIREL_Obter_Simbolo_Moeda, (char* symbol), (symbol))                                        \
    X(TIREL_Obter_Casas_Decimais, (char* decimals), (decimals))                                   \
    X(TIREL_Obter_Desconto_Iss, (char* flag), (flag))                                             \
    X(TIREL_Obter_Contadores, (char* counters), (counters))                                       \
    X(TIREL_Obter_Estado_Impressora, (char* status), (status))                                    \
    X(TIREL_Config_Dados_SPED,                                                                    \
      (const char* cfop, const char* pisRate, const char* cofinsRate, const char* obsCode,       \
       const char* uf),                                                                           \
      (cfop, pisRate, cofinsRate, obsCode, uf))                                                   \
    X(TIREL_Obter_GT, (char* gt), (gt))                                                           \
    X(TIREL_Obter_Linhas_Impressas, (char* lines), (lines))                                       \
    X(TIREL_Obter_Linhas_Impressas_RG, (char* lines), (lines))                                    \
    X(TIREL_Obter_Linhas_Impressas_CCD, (char* lines), (lines))                                   \
    X(TIREL_Obter_Dados_Jornada, (char* data), (data))                                            \
    X(TIREL_Obter_Caracteres_Linha, (char* count), (count))                                       \
    X(TIREL_Obter_Operador, (char* name), (name))                                                 \
    X(TIREL_Obter_Numero_Ultimo_Item, (char* number), (number))                                   \
    X(TIREL_Obter_Informacao_Item, (const char* itemNumber, char* info), (itemNumber, info))      \
    X(TIREL_Obter_Estado_Cupom, (char* state), (state))                                           \
    X(TIREL_Obter_Informacao_Ultimo_Documento, (char* info), (info))                              \
    X(TIREL_Obter_Estado_Corte_Papel, (unsigned char* enabled), (enabled))                        \
    X(TIREL_Obter_Linhas_Impressas_Vendas, (char* lines), (lines))                                \
    X(TIREL_Obter_Linhas_Impressas_Pagamentos, (char* lines), (lines))                            \
    X(TIREL_Obter_Total_Itens_Vendidos, (char* count), (count))                                   \
    X(TIREL_Obter_Estado_Memoria_Fiscal, (char* state), (state))                                  \
    X(TIREL_Obter_Estado_MFD, (char* state), (state))                                             \
    X(TIREL_Obter_Total_Leituras_X_Impressas, (char* count), (count))                             \
    X(TIREL_Obter_Estado_Horario_Verao, (unsigned char* enabled), (enabled))                      \
    X(TIREL_Obter_Venda_Bruta, (char* daily, char* total), (daily, total))                        \
    X(TIREL_Obter_Mensagem_Erro, (const char* code, char* message), (code, message))              \
    X(TIREL_Obter_Dados_MF_MFD,                                                                   \
      (const char* start, const char* end, int rangeType, int documentFlags, int memoryFlags,    \
       int fileFlags, const char* prefix),                                                        \
      (start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix))                     \
    X(TIREL_Obter_Versao_DLL, (char* version), (version))                                         \
    X(TIREL_Obter_Total_JornadaEX, (const char* start, const char* end, char* totals),            \
      (start, end, totals))                                                                       \
    X(TIREL_Obter_Dados_Ultima_RZ, (char* data), (data))                                          \
    X(TIREL_Obter_Dados_Arquivos_MF_MFD,                                                          \
      (const char* start, const char* end, int rangeType, int documentFlags, int memoryFlags,    \
       int fileFlags, const char* prefix, const char* mfFile, const char* mfdFile),               \
      (start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix, mfFile, mfdFile))    \
    X(TIREL_Obter_AtoCOTEPE_SeparadoEX, (const char* path, int cat52Naming), (path, cat52Naming)) \
    X(TIREL_Obter_Arquivos_Binarios,                                                              \
      (const char* mfFile, const char* mfdFile, int rangeType, const char* start,                \
       const char* end),                                                                          \
      (mfFile, mfdFile, rangeType, start, end))                                                   \
    X(TIREL_Obter_Arquivo_Binario_MF, (const char* path), (path))                                 \
    X(TIREL_Obter_Arquivo_Binario_MFD, (const char* path), (path))                                \
    X(TIREL_Obter_Versao_SWBasicoEX, (char* version, char* date, char* time),                     \
      (version, date, time))                                                                      \
    X(TIREL_Obter_Codigo_Nacional_ECF, (char* code, char* description), (code, description))      \
    X(TIREL_Obter_Numero_Usuario, (char* number), (number))                                       \
    X(TIREL_Obter_Arredonda_Trunca_Fabricacao, (char* rounding, char* manufacturing),             \
      (rounding, manufacturing))                                                                  \
    X(TIREL_Obter_Log_Comandos, (char* command, char* result), (command, result))                 \
    X(TIREL_Obter_Estado_ReducaoZ_Automatica, (unsigned char* enabled), (enabled))                \
    X(TIREL_Obter_Valor_RegistroEX, (const char* name, char* value, int kind),                    \
      (name, value, kind))                                                                        \
    /* Configuration */                                                                           \
    X(TIREL_Config_Aliquota, (const char* rate, int iss), (rate, iss))                            \
    X(TIREL_Config_Relatorio_Gerencial, (const char* name), (name))                               \
    X(TIREL_Config_Forma_Pagamento, (const char* name), (name))                                   \
    X(TIREL_Config_Forma_PagamentoEX, (int linked, const char* name), (linked, name))             \
    X(TIREL_Config_Totalizador_NaoFiscal, (const char* name, int* index), (name, index))          \
    X(TIREL_Config_Horario_Verao, (void), ())                                                     \
    X(TIREL_Config_Espaco_Entre_Documentos, (const char* lines), (lines))                         \
    X(TIREL_Config_Espaco_Entre_Linhas, (const char* dots), (dots))                               \
    X(TIREL_Config_Habilita_Logotipo, (int enable), (enable))                                     \
    X(TIREL_Config_Logotipo, (const char* hexText, int length, const char* block),                \
      (hexText, length, block))                                                                   \
    X(TIREL_Config_Operador, (const char* name), (name))                                          \
    X(TIREL_Config_OperadorEX, (const char* name, int option), (name, option))                    \
    X(TIREL_Config_Corte_Papel, (int enable), (enable))                                           \
    X(TIREL_Config_Serial_Impressora, (const char* speed), (speed))                               \
    X(TIREL_Config_Dados_Sintegra,                                                                \
      (const char* razaoSocial, const char* logradouro, const char* numero,                      \
       const char* complemento, const char* bairro, const char* municipio, const char* cep,      \
       const char* uf, const char* fax, const char* telefone, const char* contato),              \
      (razaoSocial, logradouro, numero, complemento, bairro, municipio, cep, uf, fax, telefone,   \
       contato))                                                                                  \
    X(TIREL_Config_Download_Segmentado_MFD, (int enable), (enable))                               \
    X(TIREL_Config_Habilita_CAT52_Auto, (int mode), (mode))                                       \
    X(TIREL_Config_Habilita_RJSSER16_Auto, (int mode), (mode))                                    \
    X(TIREL_Config_Habilita_Mensagem_Cupom_Mania, (int mode), (mode))                             \
    X(TIREL_Config_Habilita_PAFECF_Auto, (int mode), (mode))                                      \
    X(TIREL_Config_Dados_PAFECF,                                                                  \
      (const char* cnpj, const char* ie, const char* im, const char* developerName,              \
       const char* pafName, const char* pafVersion, const char* md5, const char* erVersion),     \
      (cnpj, ie, im, developerName, pafName, pafVersion, md5, erVersion))                         \
    X(TIREL_Config_Mensagem_Aplicacao, (const char* line1, const char* line2), (line1, line2))    \
    X(TIREL_Config_Mensagem_Aplicacao_Auto, (const char* line1, const char* line2),               \
      (line1, line2))                                                                             \
    X(TIREL_Config_Habilita_Sintegra_Auto, (int mode), (mode))                                    \
    X(TIREL_Config_Habilita_EAD, (int enable), (enable))                                          \
    X(TIREL_Config_ReducaoZ_Automatica, (int enable), (enable))                                   \
    X(TIREL_Config_Valor_Registro, (const char* name, const char* value), (name, value))          \
    /* Table deletions and clock */                                                               \
    X(TIREL_Excluir_Aliquota, (const char* rate), (rate))                                         \
    X(TIREL_Excluir_Relatorio_Gerencial, (const char* name), (name))                              \
    X(TIREL_Excluir_Forma_Pagamento, (const char* name), (name))                                  \
    X(TIREL_Excluir_NaoFiscal, (const char* name), (name))                                        \
    X(TIREL_Ajustar_Relogio, (const char* date, const char* time, int daylightSaving),            \
      (date, time, daylightSaving))                                                               \
    /* Cheques and endorsement */                                                                 \
    X(TIREL_Cheque_Configurar_Moeda, (const char* singular, const char* plural),                  \
      (singular, plural))                                                                         \
    X(TIREL_Cheque_Configurar_Parametros1,                                                        \
      (const char* field1, const char* field2, const char* field3, const char* field4,           \
       const char* field5, const char* field6, const char* field7),                              \
      (field1, field2, field3, field4, field5, field6, field7))                                   \
    X(TIREL_Cheque_Configurar_Parametros2,                                                        \
      (const char* field1, const char* field2, const char* field3, const char* field4,           \
       const char* field5, const char* field6, const char* field7, const char* field8,           \
       const char* field9, const char* field10),                                                  \
      (field1, field2, field3, field4, field5, field6, field7, field8, field9, field10))          \
    X(TIREL_Cheque_Imprimir,                                                                      \
      (const char* bank, const char* amount, int option, const char* payee, const char* city,    \
       const char* date, const char* message),                                                    \
      (bank, amount, option, payee, city, date, message))                                         \
    X(TIREL_Cheque_ImprimirEX,                                                                    \
      (const char* bank, const char* amount, int option, const char* payee, const char* city,    \
       const char* date, const char* message),                                                    \
      (bank, amount, option, payee, city, date, message))                                         \
    X(TIREL_Cheque_Preparar_Endosso, (void), ())                                                  \
    X(TIREL_Cheque_Endosso_Estacao, (const char* line1, const char* line2, int station),          \
      (line1, line2, station))                                                                    \
    X(TIREL_Cheque_Imprimir_Endosso, (const char* text), (text))                                  \
    X(TIREL_Cheque_Ejetar_Endosso, (void), ())                                                    \
    X(TIREL_Cheque_Cancelar_Impressao, (void), ())                                                \
    X(TIREL_Cheque_Endosso_EstacaoEX,                                                             \
      (const char* line1, const char* line2, int station, const char* line3),                    \
      (line1, line2, station, line3))                                                             \
    X(TIREL_Cheque_Ler_MICR, (char* micr), (micr))                                                \
    X(TIREL_Cheque_Endosso_EstacaoCFG,                                                            \
      (const char* line1, const char* line2, int station, const char* line3, int eject),         \
      (line1, line2, station, line3, eject))                                                      \
    /* Printer mechanics and authentication */                                                    \
    X(TIREL_Impressora_Abrir_Gaveta, (void), ())                                                  \
    X(TIREL_Impressora_Cortar_Papel, (void), ())                                                  \
    X(TIREL_Impressora_Avancar_Papel, (int lines), (lines))                                       \
    X(TIREL_Autenticar_Imprimir, (const char* text), (text))                                      \
    X(TIREL_Autenticar_Reimprimir, (void), ())                                                    \
    /* Customer display and DLL services */                                                       \
    X(TIREL_Display_Enviar_Texto, (const char* text), (text))                                     \
    X(TIREL_Display_Cursor, (int row, int column), (row, column))                                 \
    X(TIREL_Display_Apagar_Texto, (void), ())                                                     \
    X(TIREL_Display_Configurar, (int option), (option))                                           \
    X(TIREL_Display_Inicializar, (void), ())                                                      \
    X(TIREL_Sys_Informar_Handle_Janela, (int windowHandle), (windowHandle))                       \
    X(TIREL_Sys_Atualizar_Janela, (void), ())                                                     \
    X(TIREL_Sys_Aguardar_Arquivo, (const char* path, int timeoutMs), (path, timeoutMs))           \
    X(TIREL_Sys_Bloquear_Entradas, (int block), (block))                                          \
    X(TIREL_Sys_Log, (const char* text, int enable), (text, enable))                              \
    /* Memory downloads and reports */                                                            \
    X(TIREL_Obter_Dados_MF_MFD_Progresso,                                                         \
      (const char* start, const char* end, int rangeType, int documentFlags, int memoryFlags,    \
       int fileFlags, const char* prefix, char* progress),                                        \
      (start, end, rangeType, documentFlags, memoryFlags, fileFlags, prefix, progress))           \
    X(TIREL_EJ_Report,                                                                            \
      (const char* startCoo, const char* endCoo, int option, int print, const char* fileName,    \
       int reserved1, int reserved2, int reserved3),                                              \
      (startCoo, endCoo, option, print, fileName, reserved1, reserved2, reserved3))               \
    X(TIREL_EJ_Report_By_Date,                                                                    \
      (const char* startDate, const char* endDate, int option, int print, const char* fileName,  \
       int reserved1, int reserved2, int reserved3),                                              \
      (startDate, endDate, option, print, fileName, reserved1, reserved2, reserved3))             \
    X(TIREL_Obter_Arquivo_Binario_MFD_Progresso, (const char* path, char* progress),              \
      (path, progress))                                                                           \
    X(TIREL_Config_Habilita_LogotipoEX, (int mode), (mode))                                       \
    X(TIREL_FM_Report,                                                                            \
      (const char* start, const char* end, int type, int option, const char* mirrorPath,         \
       char* reply, int replySize),                                                               \
      (start, end, type, option, mirrorPath, reply, replySize))                                   \
    X(TIREL_Salvar_Binario_MF, (const char* path), (path))                                        \
    X(TIREL_Send_From_FileEX, (const char* commandLine, char* reply), (commandLine, reply))

// Each X entry expands to "+1" and all three arguments are ignored, so the expression in the
// static_assert becomes a literal sum with one term per entry. With three entries it would read "0
// +1 +1 +1 == 3". The leading 0 makes the sum valid even if the list were empty. The macro is
// undefined right after the check, so the name cannot clash with later uses.
#define TIREL_COUNT_ONE(name, params, args) +1
// This is the expected number of entries in TIREL_EXPORTS. Adding or removing an entry means
// changing this constant and the assert's message text together, or the build stops at the check
// below. The check counts entries only: a changed parameter list, a renamed export or a reordered
// list still compiles.
constexpr int kTirelExportCount = 198;
// The check runs at compile time. Because + binds tighter than ==, the whole sum is compared with
// the constant. Once it passes, the pointer typedefs and PrinterDllTable below also have exactly
// this many members, since they expand the same list.
static_assert(0 TIREL_EXPORTS(TIREL_COUNT_ONE) == kTirelExportCount,
              "InterfaceTirel.dll has 198 exports");
#undef TIREL_COUNT_ONE

// Expands each entry into a prototype that returns int and uses __stdcall. The parenthesised
// parameter list is pasted as is, so X(TIREL_Display_Cursor, (int row, int column), (row, column))
// becomes "int __stdcall TIREL_Display_Cursor (int row, int column);". An entry with (void)
// declares a function with no parameters. The argument-name list is not used here.
#define TIREL_DECLARE_EXPORT(name, params, args) int __stdcall name params;
extern "C" {
// The C linkage block keeps the export names free of C++ name mangling. Without it the declared
// names would not match the plain names that GetProcAddress is given and that a defining module
// exports.
TIREL_EXPORTS(TIREL_DECLARE_EXPORT)
}
#undef TIREL_DECLARE_EXPORT

// Defines a pointer type PFN_<export> for each entry from the same pasted parameter list as the
// prototype above, so a pointer of that type fits the declared function exactly. For example,
// PFN_TIREL_Serial_Fechar_Porta is int(__stdcall*)(void). The expansion matches
// PRINTER_DLL_DECLARE_POINTER in ExportTable.h, which this header does not include. The
// argument-name list is ignored.
#define TIREL_DECLARE_POINTER(name, params, args) typedef int(__stdcall* PFN_##name) params;
// Because every typedef is generated from one list, BindExport's Pointer parameter deduces to the
// same PFN_ type from both the stub and the slot address whenever the stub keeps the export's
// signature. A stub with a different signature makes that deduction fail at compile time.
TIREL_EXPORTS(TIREL_DECLARE_POINTER)
#undef TIREL_DECLARE_POINTER

// One slot per export, named as the export.
struct PrinterDllTable {
// Each member is a PFN_ pointer carrying the export's own name. Outside the struct,
// table.TIREL_Fiscal_Abrir_Cupom(...) therefore calls through the slot with the same syntax as a
// direct call. Inside member scope, the member name hides the global prototype of the same name.
// The struct has no constructor: PrinterDllTable t{} starts with every slot null, while a
// default-initialised local starts with indeterminate slots. Each slot must be filled, for example
// by BindExport with the export or its stub, before it is called.
#define TIREL_DECLARE_SLOT(name, params, args) PFN_##name name;
    // Members appear in list order, one per entry, with no other data, so a loop over the same
    // list can fill them in binding order. The static_assert above fixes the member count at
    // kTirelExportCount.
    TIREL_EXPORTS(TIREL_DECLARE_SLOT)
#undef TIREL_DECLARE_SLOT
};
