#pragma once

// The user-interface languages: the stored Language code and its translation file under
// ":/res/i18n/".

namespace Languages {

struct LanguageFile
{
    int code;           // DeviceController::Language, '0'..'8'
    const char *file;
};

inline constexpr LanguageFile Files[] = {
    { '0', "Corvane_zh_CN.qm" },
    { '1', "Corvane_en_US.qm" },
    { '2', "Corvane_ru_RU.qm" },
    { '3', "Corvane_tr_TR.qm" },
    { '4', "Corvane_es_ES.qm" },
    { '5', "Corvane_ko_KR.qm" },
    { '6', "Corvane_fr_FR.qm" },
    { '7', "Corvane_pt_PT.qm" },
    { '8', "Corvane_it_IT.qm" },
};

inline constexpr const char *Directory = ":/res/i18n/";

// The row for code; a code outside the table takes the English row.
constexpr const LanguageFile &fileFor(int code)
{
    for (const LanguageFile &f : Files) {
        if (f.code == code)
            return f;
    }
    return Files[1];
}

} // namespace Languages
