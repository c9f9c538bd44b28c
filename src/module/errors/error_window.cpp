/*
 * Builds the frameless, fixed-size error dialog and routes each unhandled error through Translate.
 * A message holding the accounting marker goes to ProcessarInconsistencias. That method records
 * the inconsistencies in the database, lists them in a new window and then clears them again, even
 * when showing them fails. Any other message is sent to the database to be turned into a text for
 * the user, kept as the technical text, and shown. A right click on the text offers to copy both
 * texts or to close.
 */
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
// Matched case-sensitively anywhere in the error's message.
constexpr char kAccountingMarker[] = "CTB_ONLINE";

// Every line break of the text (CR LF, LF or CR) as lineBreak.
QString withLineBreaks(const QString &text, const QString &lineBreak) { return splitLines(text).join(lineBreak); }

// Runs a statement that returns no rows on a fresh query. Nothing here catches a failure, so it
// reaches the caller.
void runBlock(const QString &text) {
    db::Query q;
    q.setSqlText(text);
    q.execSql();
}
} // namespace

TF_Erro::TF_Erro(ui::Application &application, const ModuleContext &context, QWidget *parent)
    : ui::Form(application, parent), m_context(context) {
    setObjectName(QStringLiteral("F_Erro"));
    // With no frame or title bar, the painted border is the only frame. OK, Fechar and the Return
    // key are the ways to close it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setCentred(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Created first so it lies beneath every later child. It ignores the mouse so that it takes no
    // clicks meant for the form.
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setGeometry(0, 0, 479, 208);
    m_background->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("Image2"));
    m_icon->setGeometry(164, 14, 53, 57);
    m_icon->setAttribute(Qt::WA_TranslucentBackground);

    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("Memo1"));
    m_message->setGeometry(159, 71, 305, 90);
    m_message->setFrameShape(QFrame::NoFrame);
    m_message->setReadOnly(true);
    m_message->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_message->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_message->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; background: white; }").arg(QLatin1String(kNavy)));

    m_okButton = new QToolButton(this);
    m_okButton->setObjectName(QStringLiteral("SpeedButton1"));
    m_okButton->setText(QStringLiteral("&OK"));
    m_okButton->setGeometry(270, 169, 100, 25);
    m_okButton->setAutoRaise(true);
    m_okButton->setCursor(Qt::PointingHandCursor);
    m_okButton->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; }").arg(QLatin1String(kNavy)));
    connect(m_okButton, &QToolButton::clicked, this, guarded([this] { okClicked(); }));

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_copyItem = m_menu->addAction(QStringLiteral("Copiar informações técnicas"));
    m_copyItem->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    connect(m_copyItem, &QAction::triggered, this, guarded([this] { copyTechnicalText(); }));
    m_closeItem = m_menu->addAction(QStringLiteral("Fechar"));
    m_closeItem->setObjectName(QStringLiteral("Fechar1"));
    // The action is added to the form itself with a window-wide context, so Return closes the
    // dialog from any focused child even though the menu is not open.
    m_closeItem->setShortcut(QKeySequence(Qt::Key_Return));
    m_closeItem->setShortcutContext(Qt::WindowShortcut);
    addAction(m_closeItem);
    connect(m_closeItem, &QAction::triggered, this, guarded([this] { okClicked(); }));

    // Replaces the edit's own menu. The click point is mapped to screen coordinates, because popup
    // places the menu there.
    m_message->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_message, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_message->mapToGlobal(at)); });
}

void TF_Erro::showEvent(QShowEvent *event) {
    // The artwork is drawn when first needed: most sessions never show the dialog.
    if (m_background->pixmap().isNull()) {
        // The pixmaps take the labels' sizes, 479×208 and 53×57. The null check means they are
        // drawn only on the first show of this dialog.
        m_background->setPixmap(errorBackground(m_background->size()));
        m_icon->setPixmap(errorIcon(m_icon->size()));
    }
    ui::Form::showEvent(event);
}

void TF_Erro::Translate(QObject *, const Error &error) {
    const QString &message = error.message();
    // This path returns before sMensagemTecnica is set, so the copied technical text still holds
    // that of the previous error.
    if (message.contains(QLatin1String(kAccountingMarker), Qt::CaseSensitive)) {
        ProcessarInconsistencias();
        return;
    }
    sMensagemTecnica = message;
    db::Query q;
    q.setSqlText(MensagemErroSql());
    // The raw message is bound to the parameter named "1", the :1 of MensagemErroSql.
    q.paramByName(QStringLiteral("1")).setAsString(message);
    q.open();
    MostrarMensagem(q.fieldByName(QStringLiteral("mensagem")).asString());
}

void TF_Erro::MostrarMensagem(const QString &mensagem) {
    // CR LF and lone CR become "\n" before display.
    m_message->setPlainText(withLineBreaks(mensagem, QStringLiteral("\n")));
    // The single dialog cannot be shown twice: an error raised while it is open replaces
    // the text in the dialog already shown.
    if (isVisible()) {
        raise();
        return;
    }
    showModal();
}

// Recording comes first so the window's query sees the rows just written. A failure is held rather
// than thrown so that the clearing block always runs, and it is rethrown afterwards. QPointer
// turns null if the window is destroyed while shown, so deleteLater is called only on a live
// window.
void TF_Erro::ProcessarInconsistencias() {
    runBlock(GravaInconsistenciaSql());
    QPointer<TF_ProcessarContabilizacaoInconsistencia> window;
    std::exception_ptr failure;
    try {
        window = createWindow<TF_ProcessarContabilizacaoInconsistencia>(application(), m_context);
        // Closing and reopening runs the statement again, so the list holds what
        // grava_inconsistencia has just written. The window is shown only when there is at least
        // one row.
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
    // The pieces join without separators into "BEGIN  NEXOR_FIS…grava_inconsistencia;END;". The
    // two leading spaces are what keep BEGIN apart from the call.
    return QStringLiteral("BEGIN") + QStringLiteral("  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") + QStringLiteral("END;");
}

QString TF_Erro::ZeraInconsistenciaSql() {
    // Clears through the package first, then deletes every row left in the inconsistency table.
    return QStringLiteral("BEGIN") + QStringLiteral("  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
           QStringLiteral("  DELETE NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;");
}

void TF_Erro::okClicked() { done(QDialog::Accepted); }

// The displayed text is turned back to CR LF line breaks. A blank line separates the two headed
// sections, and the whole is joined with CR LF.
void TF_Erro::copyTechnicalText() {
    const QStringList lines = {
        QStringLiteral("****** Mensagem Exibida ******"),
        withLineBreaks(m_message->toPlainText(), QStringLiteral("\r\n")),
        QString(),
        QStringLiteral("****** Mensagem Técnica ******"),
        sMensagemTecnica,
    };
    QGuiApplication::clipboard()->setText(joinedWithCrLf(lines));
}

} // namespace nexor::patch
