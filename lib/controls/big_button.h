#pragma once

#include <QAbstractButton>
#include <functional>
#include <optional>

namespace tinterra {

// The large call-to-action button: a coral gradient (or, secondary, a faint white glass with a
// border) with an optional icon before a centred, wrapping label. Without an action it is drawn
// half transparent and does not react.
class BigButton : public QAbstractButton {
    Q_OBJECT

public:
    BigButton(const QString& label, std::function<void()> onTap = {}, std::optional<char16_t> icon = {},
              bool secondary = false, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setOnTap(std::function<void()> onTap);
    bool hasAction() const { return static_cast<bool>(action); }
    bool isSecondary() const { return secondaryForm; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The width the label may take inside a button of `width`.
    qreal labelRoom(qreal width) const;

    std::function<void()> action;
    std::optional<char16_t> glyph;
    bool secondaryForm;
};

}  // namespace tinterra
