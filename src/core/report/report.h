#pragma once

#include "core/report/band.h"
#include "core/report/page_setup.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace nexor::report {

class DataPipeline;

// A banded report: the paper, the bands in the order they were added, the rows to print and
// a hook run before each printing. The title names the preview window and the PDF document.
//
//     Report report;
//     report.setTitle("Listagem");
//     Band &detail = report.addBand(BandKind::Detail, 4.5);
//     detail.add<DataText>("dbNome", QRectF(0, 0, 80, 4), "NOME");
//     report.setPipeline(&rows);
//     previewReport(report);  // or printReport, exportReportToPdf
class Report {
public:
    using Hook = std::function<void(Report &)>;

    Report() = default;
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    PageSetup &pageSetup() { return m_pageSetup; }
    const PageSetup &pageSetup() const { return m_pageSetup; }

    // Adds a band; bands of one kind print in the order they were added.
    Band &addBand(BandKind kind, double height, const QString &name = {});
    const std::vector<std::unique_ptr<Band>> &bands() const { return m_bands; }
    std::vector<Band *> bands(BandKind kind) const;

    // The element of that name in any band, if it is a T; null otherwise.
    template <class T = Element>
    T *findElement(const QString &name) const {
        for (const auto &band : m_bands)
            if (Element *element = band->findElement(name)) return dynamic_cast<T *>(element);
        return nullptr;
    }

    // The rows of the detail bands; the caller keeps the pipeline alive. Without one the
    // detail bands print once.
    DataPipeline *pipeline() const { return m_pipeline; }
    void setPipeline(DataPipeline *pipeline) { m_pipeline = pipeline; }

    // Whether a report whose rows are empty still prints its pages (bands without rows);
    // when off, such a report has no pages at all. On by default.
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }

    // Runs at the start of every printing, before anything is laid out.
    Hook beforePrint;

private:
    QString m_title;
    PageSetup m_pageSetup;
    std::vector<std::unique_ptr<Band>> m_bands;
    DataPipeline *m_pipeline = nullptr;
    bool m_printIfEmpty = true;
};

} // namespace nexor::report
