#pragma once

#include <QWidget>
#include <functional>

namespace tinterra {

// A page that shows only its title, for tabs whose screens are not there yet.
class TitlePage : public QWidget {
    Q_OBJECT

public:
    explicit TitlePage(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return titleText; }
    // Called after the first paint of the page.
    void onFirstPaint(std::function<void()> callback) { firstPaint = std::move(callback); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString titleText;
    std::function<void()> firstPaint;
};

}  // namespace tinterra
