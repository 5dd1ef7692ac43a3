#pragma once

#include <QWidget>

#include "app/theme.h"

namespace tinterra {

// A painted paragraph in one text style: wrapped to the widget's width, at most `maxLines` lines
// (0: no limit) with an ellipsis, aligned at the start or centred. Its height follows its width.
class TextBlock : public QWidget {
    Q_OBJECT

public:
    explicit TextBlock(const theme::TextStyle& style, Qt::Alignment alignment = Qt::AlignLeading,
                       int maxLines = 0, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return content; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    theme::TextStyle style;
    QFont font;
    Qt::Alignment alignment;
    int maxLines;
    QString content;
};

}  // namespace tinterra
