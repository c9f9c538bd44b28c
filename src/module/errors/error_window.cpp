#include "module/errors/error_window.h"

#include "core/db/query.h"
#include "core/errors.h"
#include "core/text_lines.h"
#include "core/ui/application.h"
#include "module/framework/windows/create_window.h"
#include "module/errors/error_artwork.h"
#include "module/errors/inconsistency_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

namespace nexor::patch {

namespace {
// Plain character constants: the dialog is made while the library loads, before this file's
// objects of class type are sure to exist.
constexpr char kNavy[] = "#000080";
constexpr char kAccountingMarker[] = "CTB_ONLINE";

// Every line break of the text (CR LF, LF or CR) as lineBreak.
QString withLineBreaks(const QString &text, const QString &lineBreak) { return splitLines(text).join(lineBreak); }

void runBlock(const QString &text) {
    db::Query q;
    q.setSqlText(text);
    q.execSql();
}
} // namespace

TF_Erro::TF_Erro(ui::Application &application, QWidget *parent) : ui::Form(application, parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setCentred(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setAttribute(Qt::WA_TranslucentBackground);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; background: white; }").arg(QLatin1String(kNavy)));

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; }").arg(QLatin1String(kNavy)));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, guarded([this] { Copiarinformaestcnicas1Click(); }));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);
    connect(Fechar1, &QAction::triggered, this, guarded([this] { SpeedButton1Click(); }));

    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });
}

void TF_Erro::showEvent(QShowEvent *event) {
    // The artwork is drawn when first needed: most sessions never show the dialog.
    if (Image1->pixmap().isNull()) {
        Image1->setPixmap(errorBackground(Image1->size()));
        Image2->setPixmap(errorIcon(Image2->size()));
    }
    ui::Form::showEvent(event);
}

void TF_Erro::Translate(QObject *, const Error &error) {
    const QString &message = error.message();
    if (message.contains(QLatin1String(kAccountingMarker), Qt::CaseSensitive)) {
        ProcessarInconsistencias();
        return;
    }
    sMensagemTecnica = message;
    db::Query q;
    q.setSqlText(MensagemErroSql());
    q.paramByName(QStringLiteral("1")).setAsString(message);
    q.open();
    MostrarMensagem(q.fieldByName(QStringLiteral("mensagem")).asString());
}

void TF_Erro::MostrarMensagem(const QString &mensagem) {
    Memo1->setPlainText(withLineBreaks(mensagem, QStringLiteral("\n")));
    // The single dialog cannot be shown twice: an error raised while it is open replaces
    // the text in the dialog already shown.
    if (isVisible()) {
        raise();
        return;
    }
    showModal();
}

void TF_Erro::ProcessarInconsistencias() {
    runBlock(GravaInconsistenciaSql());
    QPointer<TF_ProcessarContabilizacaoInconsistencia> window;
    std::exception_ptr failure;
    try {
        window = createWindow<TF_ProcessarContabilizacaoInconsistencia>(application());
        window->Q_Inconsistencia->close();
        window->Q_Inconsistencia->open();
        if (!window->Q_Inconsistencia->isEmpty()) window->showModal();
    } catch (...) {
        failure = std::current_exception();
    }
    if (window) window->deleteLater();
    runBlock(ZeraInconsistenciaSql());
    if (failure) std::rethrow_exception(failure);
}

QString TF_Erro::MensagemErroSql() { return QStringLiteral("select nexor.pkg_erro.mensagem_erro(:1) mensagem from dual"); }

QString TF_Erro::GravaInconsistenciaSql() {
    return QStringLiteral("BEGIN") + QStringLiteral("  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") + QStringLiteral("END;");
}

QString TF_Erro::ZeraInconsistenciaSql() {
    return QStringLiteral("BEGIN") + QStringLiteral("  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
           QStringLiteral("  DELETE NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
}

void TF_Erro::SpeedButton1Click() { done(QDialog::Accepted); }

void TF_Erro::Copiarinformaestcnicas1Click() {
    const QStringList lines = {
        QStringLiteral("****** Mensagem Exibida ******"),
        withLineBreaks(Memo1->toPlainText(), QStringLiteral("\r\n")),
        QString(),
        QStringLiteral("****** Mensagem Técnica ******"),
        sMensagemTecnica,
    };
    QGuiApplication::clipboard()->setText(joinedWithCrLf(lines));
}

} // namespace nexor::patch
