#pragma once

#include <QAbstractButton>
#include <optional>
#include <string>

namespace tinterra {

// One choice of the language list: its name, and a check mark at its end when it is the
// current choice. `choice` is a supported tag, or none for "follow the system".
class LanguageRow : public QAbstractButton {
    Q_OBJECT

public:
    LanguageRow(std::optional<std::string> choice, const QString& label, QWidget* parent = nullptr);

    const std::optional<std::string>& choice() const { return value; }
    // Shown as the button's checked state, so that assistive tools announce it.
    bool isCurrent() const { return isChecked(); }
    void setCurrent(bool isCurrent);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A tap chooses the row; only the settings move the mark.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::string> value;
    QFont labelFont;
};

}  // namespace tinterra
