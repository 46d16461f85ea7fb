#pragma once
// A text box as the window tests use it: a fixed-pitch face about 20 characters to a
// row, shown, active and focused, holding `text`.

#include "vcl/Memo.h"

#include <QApplication>
#include <QFont>
#include <QString>

#include <memory>

inline std::unique_ptr<vcl::TMemo> MakeTestMemo(const QString& text)
{
    auto memo = std::make_unique<vcl::TMemo>();
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(20);
    font.setStyleHint(QFont::TypeWriter);
    memo->setFont(font);
    memo->resize(268, 300);
    memo->show();
    QApplication::setActiveWindow(memo.get());
    memo->setFocus();
    memo->setPlainText(text);
    return memo;
}
