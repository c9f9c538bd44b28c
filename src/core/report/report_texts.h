#pragma once

#include <QString>

// Toolkit text ids of the report engine, with their built-in texts:
//   PreviewTitle         "Visualização de impressão"  (window title of a report without one)
//   PreviewPrint         "&Imprimir"         PreviewPrintHint      "Imprimir o relatório"
//   PreviewSave          "&Salvar"           PreviewSaveHint       "Salvar o relatório em arquivo PDF"
//   PreviewFirstPage     "Primeira"          PreviewFirstPageHint  "Primeira página"
//   PreviewPriorPage     "Anterior"          PreviewPriorPageHint  "Página anterior"
//   PreviewNextPage      "Próxima"           PreviewNextPageHint   "Próxima página"
//   PreviewLastPage      "Última"            PreviewLastPageHint   "Última página"
//   PreviewZoomIn        "Ampliar"           PreviewZoomInHint     "Aumentar o zoom"
//   PreviewZoomOut       "Reduzir"           PreviewZoomOutHint    "Diminuir o zoom"
//   PreviewFitPage       "Página inteira"    PreviewFitPageHint    "Mostrar a página inteira"
//   PreviewClose         "&Fechar"           PreviewCloseHint      "Fechar a visualização"
//   PreviewPageOf        "Página %1 de %2"
//   PrintDialogTitle     "Imprimir"
//   SavePdfTitle         "Salvar como PDF"
//   SavePdfFilter        "Arquivos PDF (*.pdf)"
//   SaveAllFilesFilter   "Todos os arquivos (*)"
//   SavePdfDefaultName   "relatorio"

namespace nexor::report {

enum class ReportText {
    PreviewTitle,
    PreviewPrint, PreviewPrintHint,
    PreviewSave, PreviewSaveHint,
    PreviewFirstPage, PreviewFirstPageHint,
    PreviewPriorPage, PreviewPriorPageHint,
    PreviewNextPage, PreviewNextPageHint,
    PreviewLastPage, PreviewLastPageHint,
    PreviewZoomIn, PreviewZoomInHint,
    PreviewZoomOut, PreviewZoomOutHint,
    PreviewFitPage, PreviewFitPageHint,
    PreviewClose, PreviewCloseHint,
    PreviewPageOf,
    PrintDialogTitle,
    SavePdfTitle,
    SavePdfFilter,
    SaveAllFilesFilter,
    SavePdfDefaultName,
};

// The text in force: the translation of its id, or the built-in text.
QString reportText(ReportText text);

} // namespace nexor::report
