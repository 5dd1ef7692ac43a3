#include "l10n/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "qstring_print.h"

namespace tinterra {
namespace {

// Qt's standard buttons take their texts from this context.
QString cancelText() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

class QtTranslations : public ::testing::Test {
protected:
    void TearDown() override { installQtTranslations("en-GB"); }
};

TEST_F(QtTranslations, FollowTheActiveLanguageWhereQtShipsOne) {
    EXPECT_TRUE(installQtTranslations("de"));
    EXPECT_EQ(cancelText(), "Abbrechen");
    EXPECT_TRUE(installQtTranslations("zh-Hant"));
    EXPECT_EQ(cancelText(), QStringLiteral("取消"));
    EXPECT_TRUE(installQtTranslations("pt-BR"));
    EXPECT_EQ(cancelText(), "Cancelar");
}

TEST_F(QtTranslations, ReplaceTheEarlierLanguageAndFallBackToEnglish) {
    ASSERT_TRUE(installQtTranslations("fr"));
    ASSERT_NE(cancelText(), "Cancel");
    EXPECT_FALSE(installQtTranslations("en-US"));
    EXPECT_EQ(cancelText(), "Cancel");
    ASSERT_TRUE(installQtTranslations("fr"));
    // Qt ships no Thai texts: English, not the French of before.
    EXPECT_FALSE(installQtTranslations("th"));
    EXPECT_EQ(cancelText(), "Cancel");
}

}  // namespace
}  // namespace tinterra
