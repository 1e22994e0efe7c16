/*
 * Routes the engine's questions to the message host and the dialog host, which are kept in two
 * file-level pointers. When no host is registered, it gives the answer a closed box or a cancelled
 * dialog would give. ShowMessage loads the numbered string, fills in its markers and hands the
 * finished text to the host. The dialog functions pass their arguments on unchanged.
 */
#include "app/Messages.h"

#include "app/StringTable.h"

#include <cstdio>
#include <utility>

namespace App {

namespace {

// Not owned here. SetMessageHost swaps it and returns the previous host, so a guard can put that
// host back.
CMessageHost* g_pMessageHost = nullptr;
CDialogHost* g_pDialogHost = nullptr;

} // namespace

EMessageAnswer DefaultAnswer(EMessageButtons eButtons) {
    switch (eButtons) {
    case EMessageButtons::YesNo:
        return EMessageAnswer::No;
    case EMessageButtons::YesNoCancel:
        return EMessageAnswer::Cancel;
    default:
        return EMessageAnswer::Ok;
    }
}

QString FillArguments(const QString& strText, const QStringList& arrArgs) {
    QString strResult;
    strResult.reserve(strText.size());
    for (qsizetype i = 0; i < strText.size(); ++i) {
        const QChar ch = strText.at(i);
        // Only one digit is read after the %, so "%10" with one argument gives that argument
        // followed by "0". A % at the very end of the text is copied as it is.
        if (ch == u'%' && i + 1 < strText.size()) {
            const int nDigit = strText.at(i + 1).unicode() - u'0';
            if (nDigit >= 1 && nDigit <= 9 && nDigit <= arrArgs.size()) {
                strResult += arrArgs.at(nDigit - 1);
                ++i;
                continue;
            }
        }
        strResult += ch;
    }
    return strResult;
}

CMessageHost* SetMessageHost(CMessageHost* pHost) {
    return std::exchange(g_pMessageHost, pHost);
}

EMessageAnswer ShowMessage(unsigned nStringId, EMessageIcon eIcon, EMessageButtons eButtons,
                           const QStringList& arrArgs) {
    if (!g_pMessageHost) {
        return DefaultAnswer(eButtons);
    }
    // A number missing from the string table gives empty text, and that empty text is still passed
    // to the host.
    return g_pMessageHost->OnShowMessage(nStringId, FillArguments(LoadString(nStringId), arrArgs),
                                         eIcon, eButtons);
}

// Ignores the number and the icon. toLocal8Bit converts the text to the system's local 8-bit
// encoding.
EMessageAnswer CStderrMessageHost::OnShowMessage(unsigned, const QString& strText, EMessageIcon,
                                                 EMessageButtons eButtons) {
    const QByteArray bytes = strText.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
    return DefaultAnswer(eButtons);
}

CDialogHost* SetDialogHost(CDialogHost* pHost) {
    return std::exchange(g_pDialogHost, pHost);
}

QStringList AskOpenFiles(const QString& strFilter, bool bMultiple) {
    return g_pDialogHost ? g_pDialogHost->OnAskOpenFiles(strFilter, bMultiple) : QStringList();
}

QString AskSaveFile(const QString& strFilter, const QString& strProposedName,
                    const QString& strDefaultSuffix, bool bConfirmOverwrite, int* pnChosenFilter) {
    int nChosenFilter = 0;
    QString strPath;
    if (g_pDialogHost) {
        strPath = g_pDialogHost->OnAskSaveFile(strFilter, strProposedName, strDefaultSuffix,
                                               bConfirmOverwrite, nChosenFilter);
    }
    // A cancelled dialog reports filter 0 even if the host wrote another index.
    if (pnChosenFilter) {
        *pnChosenFilter = strPath.isEmpty() ? 0 : nChosenFilter;
    }
    return strPath;
}

QString AskFolder(const QString& strPrompt) {
    return g_pDialogHost ? g_pDialogHost->OnAskFolder(strPrompt) : QString();
}

// Sets only the destination; the options and the profile stay as they were offered.
bool CDialogHost::OnAskSyncChoice(tagSYNC_CHOICE& choice) {
    const QString strFolder = OnAskFolder(choice.strPrompt);
    if (strFolder.isEmpty()) {
        return false;
    }
    choice.strDestination = strFolder;
    return true;
}

bool AskSyncChoice(tagSYNC_CHOICE& choice) {
    if (!g_pDialogHost) {
        return false;
    }
    // Works on a copy, so a host that changes some fields and then cancels leaves the caller's
    // choice untouched.
    tagSYNC_CHOICE answer = choice;
    if (!g_pDialogHost->OnAskSyncChoice(answer)) {
        return false;
    }
    choice = std::move(answer);
    return true;
}

} // namespace App
