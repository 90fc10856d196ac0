#pragma once

#include <QString>

// A message's Markdown source as one line of plain text, for the places that
// show a message or a draft before the server renders it (the drafts page,
// a chat row's draft, the edit and reply banners): a mention reads as "@" and
// the name, an emoji code as its character, a link as its label, quote and
// code fences and quote marks go, emphasis marks go, and every run of white
// space (line breaks included) becomes one space.
QString markupPlainText(const QString& markdown);
