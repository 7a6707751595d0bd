#pragma once
// The client side of the engine protocol: the functions any program links
// (libenginelink.so) or finds in LX to drive the speech engine. Window
// handles and identifiers are 32-bit. Call them on the thread that owns
// the registered window, inside or after the engine's messages.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ENGINELINK_API __attribute__((visibility("default")))

ENGINELINK_API int FindRec(void);
ENGINELINK_API void CloseRec(void);
ENGINELINK_API void NotifyActivate(int flag);
ENGINELINK_API void NotifyHotkeyChange(int virtualKey);
ENGINELINK_API void InitHdlCut(void);
ENGINELINK_API void CloseHdlCut(void);
ENGINELINK_API int AddRegisterApplication(uint32_t window);
ENGINELINK_API int UnregisterApplication(int id);
ENGINELINK_API int SetPrgOwner(int id);
ENGINELINK_API uint32_t GetCurrentRecordMode(void);
ENGINELINK_API void SetMode(uint32_t mode);
ENGINELINK_API uint32_t GetMode(void);
ENGINELINK_API int AddPhrase(const char16_t* text, uint32_t id);
ENGINELINK_API uint32_t GetPhraseWeight(uint32_t id);
ENGINELINK_API int ClearPhrases(void);
ENGINELINK_API void SetPlay(const uint8_t* data, uint32_t length);
ENGINELINK_API void SetPlayEx(const uint8_t* data, uint32_t length, uint32_t command);
ENGINELINK_API void SetRecord(void);
// The buffer is a malloc block the caller owns and hands back next time.
ENGINELINK_API int GetRecord(uint8_t** buffer);
ENGINELINK_API uint32_t GetRecordSize(uint8_t** buffer, uint8_t* complete);

#ifdef __cplusplus
}
#endif
