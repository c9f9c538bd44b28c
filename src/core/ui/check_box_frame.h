#pragma once

#include <QWidget>

class QCheckBox;

namespace nexor::ui {

// A frame whose title is a check box. The frame takes the check box given (or makes a
// plain one); the controls inside go on content(), which covers the whole frame (its
// margins keep a layout clear of the title).
// Ticking the box does nothing to the content by itself.
class CheckBoxFrame : public QWidget {
    Q_OBJECT
public:
    explicit CheckBoxFrame(QWidget *parent = nullptr);
    CheckBoxFrame(QCheckBox *checkBox, QWidget *parent);

    QCheckBox *checkBox() const { return m_checkBox; }
    QWidget *content() const { return m_content; }

    // With a layout on the content, what the layout asks for; else room for the controls
    // placed on it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    QSize sizeFor(QSize content) const;

    QCheckBox *m_checkBox;
    QWidget *m_content;
};

} // namespace nexor::ui
