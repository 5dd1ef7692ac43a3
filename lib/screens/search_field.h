#pragma once

#include <QWidget>

class QLineEdit;

namespace tinterra {

class ClearButton;

// The Library's tag search: a dark rounded field with a search icon, the text and a clear
// button that shows while there is text. Every change of the text is announced.
class SearchField : public QWidget {
    Q_OBJECT

public:
    explicit SearchField(QWidget* parent = nullptr);

    QString text() const;
    // Replaces the text (caret at its end) when it differs.
    void setText(const QString& text);
    void setHint(const QString& hint);
    QLineEdit* editor() const { return edit; }
    QWidget* clearButton() const;

signals:
    void textChanged(const QString& text);
    void clearRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* edit;
    ClearButton* clear;
};

}  // namespace tinterra
