/*
 * Maps each ReportText value to its toolkit text id and built-in text, and returns the toolkit's
 * text for that id with the built-in one handed along. entryOf holds the whole table; reportText
 * converts the two strings and passes both to i18n::toolkitText, which gives the text in force.
 */
#include "core/report/report_texts.h"

#include "core/i18n/toolkit_texts.h"

namespace nexor::report {

namespace {

// Both members point at string literals, so an entry owns nothing and can be returned by value; id
// is plain ASCII, while builtIn holds accented letters encoded as UTF-8.
struct TextEntry {
    const char *id;
    const char *builtIn;
};

// The switch has no default, so a compiler's switch warning can flag a ReportText enumerator that
// is added without a case here.
TextEntry entryOf(ReportText text) {
    switch (text) {
    case ReportText::PreviewTitle: return {"PreviewTitle", "Visualização de impressão"};
    case ReportText::PreviewPrint: return {"PreviewPrint", "&Imprimir"};
    case ReportText::PreviewPrintHint: return {"PreviewPrintHint", "Imprimir o relatório"};
    case ReportText::PreviewSave: return {"PreviewSave", "&Salvar"};
    case ReportText::PreviewSaveHint: return {"PreviewSaveHint", "Salvar o relatório em arquivo PDF"};
    case ReportText::PreviewFirstPage: return {"PreviewFirstPage", "Primeira"};
    case ReportText::PreviewFirstPageHint: return {"PreviewFirstPageHint", "Primeira página"};
    case ReportText::PreviewPriorPage: return {"PreviewPriorPage", "Anterior"};
    case ReportText::PreviewPriorPageHint: return {"PreviewPriorPageHint", "Página anterior"};
    case ReportText::PreviewNextPage: return {"PreviewNextPage", "Próxima"};
    case ReportText::PreviewNextPageHint: return {"PreviewNextPageHint", "Próxima página"};
    case ReportText::PreviewLastPage: return {"PreviewLastPage", "Última"};
    case ReportText::PreviewLastPageHint: return {"PreviewLastPageHint", "Última página"};
    case ReportText::PreviewZoomIn: return {"PreviewZoomIn", "Ampliar"};
    case ReportText::PreviewZoomInHint: return {"PreviewZoomInHint", "Aumentar o zoom"};
    case ReportText::PreviewZoomOut: return {"PreviewZoomOut", "Reduzir"};
    case ReportText::PreviewZoomOutHint: return {"PreviewZoomOutHint", "Diminuir o zoom"};
    case ReportText::PreviewFitPage: return {"PreviewFitPage", "Página inteira"};
    case ReportText::PreviewFitPageHint: return {"PreviewFitPageHint", "Mostrar a página inteira"};
    case ReportText::PreviewClose: return {"PreviewClose", "&Fechar"};
    case ReportText::PreviewCloseHint: return {"PreviewCloseHint", "Fechar a visualização"};
    case ReportText::PreviewPageOf: return {"PreviewPageOf", "Página %1 de %2"};
    case ReportText::PrintDialogTitle: return {"PrintDialogTitle", "Imprimir"};
    case ReportText::SavePdfTitle: return {"SavePdfTitle", "Salvar como PDF"};
    case ReportText::SavePdfFilter: return {"SavePdfFilter", "Arquivos PDF (*.pdf)"};
    case ReportText::SaveAllFilesFilter: return {"SaveAllFilesFilter", "Todos os arquivos (*)"};
    case ReportText::SavePdfDefaultName: return {"SavePdfDefaultName", "relatorio"};
    }
    // Reached only for a value outside the enumerators, such as an integer cast to ReportText; it
    // gives an empty id and an empty built-in text.
    return {"", ""};
}

} // namespace

QString reportText(ReportText text) {
    const TextEntry entry = entryOf(text);
    // The id goes through fromLatin1, which is enough for ASCII, but the built-in text must go
    // through fromUtf8: reading its accented letters as Latin-1 would split each one into two
    // wrong characters.
    return i18n::toolkitText(QString::fromLatin1(entry.id), QString::fromUtf8(entry.builtIn));
}

} // namespace nexor::report
