#pragma once

#include <QWidget>

namespace tinterra {

class FilledButton;
class TextBlock;

// Tells the player that the save was restored from its previous complete copy, with one button
// that puts the banner away.
class RecoveryBanner : public QWidget {
    Q_OBJECT

public:
    RecoveryBanner(const QString& message, const QString& okLabel, QWidget* parent = nullptr);

    FilledButton* okButton() const { return ok; }
    QString message() const;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock* text;
    FilledButton* ok;
};

}  // namespace tinterra
