#pragma once

#include "res/ResourceIds.h"

#include <cstddef>

class CCmdTarget;
class CCmdUI;

using CMDFN = void (CCmdTarget::*)();
using CMDRANGEFN = void (CCmdTarget::*)(UINT);
using CMDUPDATEFN = void (CCmdTarget::*)(CCmdUI*);

// One row of a command table: the handler of the commands nFirst..nLast
// (pfnCommand, or pfnRange which is given the number) and their update
// handler. Any of the three may be null.
struct CMDENTRY {
    UINT nFirst;
    UINT nLast;
    CMDFN pfnCommand;
    CMDRANGEFN pfnRange;
    CMDUPDATEFN pfnUpdate;
};

// A class's command table and the table of its base class.
struct CMDMAP {
    const CMDMAP* pBaseMap;
    const CMDENTRY* pEntries;
    std::size_t nCount;
};

enum CMDCODE {
    CN_COMMAND,           // run the command's handler
    CN_UPDATE_COMMAND_UI, // run its update handler with the CCmdUI
    CN_HAS_HANDLER,       // only ask whether a handler exists
};

// Base of everything that handles commands. A class lists its handlers in a
// static table returned by its GetCommandMap override:
//
//   const CMDMAP* CQuilletDoc::GetCommandMap() const
//   {
//       static const CMDENTRY s_aEntries[] = {
//           OnCommand(ID_XML_PARSE, &CQuilletDoc::OnParseDocument),
//       };
//       static const CMDMAP s_map = {CDocument::GetCommandMap(), s_aEntries, std::size(s_aEntries)};
//       return &s_map;
//   }
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Serves nID from this object's table, derived entries first; true when
    // an entry did. Classes that pass commands on override it.
    virtual bool OnCmdMsg(UINT nID, CMDCODE nCode, CCmdUI* pCmdUI);

protected:
    virtual const CMDMAP* GetCommandMap() const;
};

namespace cmd_detail {
template <class T>
struct Same {
    using type = T;
};
} // namespace cmd_detail

// Table rows. The update handler's class may be a base of the handler's.
template <class T>
CMDENTRY OnCommand(UINT nID, void (T::*pfn)(),
                   typename cmd_detail::Same<void (T::*)(CCmdUI*)>::type pfnUpdate = nullptr)
{
    return {nID, nID, static_cast<CMDFN>(pfn), nullptr, static_cast<CMDUPDATEFN>(pfnUpdate)};
}

template <class T>
CMDENTRY OnCommandRange(UINT nFirst, UINT nLast, void (T::*pfn)(UINT),
                        typename cmd_detail::Same<void (T::*)(CCmdUI*)>::type pfnUpdate = nullptr)
{
    return {nFirst, nLast, nullptr, static_cast<CMDRANGEFN>(pfn), static_cast<CMDUPDATEFN>(pfnUpdate)};
}

template <class T>
CMDENTRY OnUpdateCommand(UINT nID, void (T::*pfnUpdate)(CCmdUI*))
{
    return {nID, nID, nullptr, nullptr, static_cast<CMDUPDATEFN>(pfnUpdate)};
}

template <class T>
CMDENTRY OnUpdateCommandRange(UINT nFirst, UINT nLast, void (T::*pfnUpdate)(CCmdUI*))
{
    return {nFirst, nLast, nullptr, nullptr, static_cast<CMDUPDATEFN>(pfnUpdate)};
}
