#pragma once

namespace App {

// Registers a host through `fnSet` (one of the SetXxxHost functions) for the guard's own
// lifetime, then puts back the host registered before.
template <class THost, THost* (*fnSet)(THost*)> class CHostGuard {
public:
    explicit CHostGuard(THost* pHost) : m_pPrevious(fnSet(pHost)) {}
    ~CHostGuard() { fnSet(m_pPrevious); }
    CHostGuard(const CHostGuard&) = delete;
    CHostGuard& operator=(const CHostGuard&) = delete;

private:
    THost* m_pPrevious;
};

} // namespace App
