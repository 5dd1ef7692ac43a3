#pragma once

#include <QWidget>

#include "app/theme.h"

namespace tinterra {

// A paragraph in one text style, wrapped to the widget's width (its height follows the width).
class TextBlock : public QWidget {
    Q_OBJECT

public:
    explicit TextBlock(const theme::TextStyle& style, const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return content; }
    void setText(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    theme::TextStyle textStyle;
    QString content;
};

}  // namespace tinterra
