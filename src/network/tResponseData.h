// The outcome of the last server request: the code and message of the reply's status block, or the
// codes the client sets itself when no usable reply came, and the ask id for the support pages.
// Lives inside the player-data container; the reply parser and the server client write it.
#pragma once

#include <cstdint>
#include <string>

// The shown error texts of the server link (UTF-8).
extern const char* const gNetworkText_Error_Server_Text;
extern const char* const gNetworkText_Error_AppVersion;
extern const char* const gNetworkText_Error_ResourceVersion;
extern const char* const gNetworkText_Error_Transfer;
extern const char* const gNetworkText_Error_Transfer_Timeover;
extern const char* const gNetworkText_Error_APNotEnough;
extern const char* const gNetworkText_Error_APFull;
extern const char* const gNetworkText_Error_BuildUpParts;
extern const char* const gNetworkText_Error_FriendMaxMe;
extern const char* const gNetworkText_Error_FriendMaxTarget;
extern const char* const gNetworkText_Error_TransferCode;
extern const char* const gNetworkText_Error_TransferCodeTimeOver;
extern const char* const gNetworkText_Error_NgName;
extern const char* const gNetworkText_Error_NameLength;
extern const char* const gNetworkText_Error_ErrorSerial;
extern const char* const gNetworkText_Error_UsedSerial;
extern const char* const gNetworkText_Error_SelfSerial;
extern const char* const gNetworkText_Error_NoEntryMap;
// A printf format with one %d, the code.
extern const char* const gNetworkText_Error_Server_Text_And_Code;

class tResponseData {
public:
    static constexpr int32_t kCodeNone = 0;
    // No usable reply: no body, a markup page, a text that does not decipher or parse, no status block.
    static constexpr int32_t kCodeNoReply = -1;
    static constexpr int32_t kCodeTimeOut = -2;
    static constexpr int32_t kCodeAppUpdate = -3;
    static constexpr int32_t kCodeResourceUpdate = -4;
    static constexpr int32_t kCodeCritical = -5;
    static constexpr int32_t kCodeCommunication = -6;
    static constexpr int32_t kCodeTransfer = -8;
    static constexpr int32_t kCodeTransferTimeOver = -9;
    // The server's internal error, stored as kCodeNoReply.
    static constexpr int32_t kCodeServerInternal = 500;
    static constexpr int32_t kCodeCriticalRetry = 1013;
    static constexpr int32_t kCodeDoAsk = 1015;

    tResponseData() { reset(); }
    // The record inside the player data; null before the container is made.
    static tResponseData* Instance();

    // Code 0, message and ask id empty.
    void reset();

    bool IsError() const { return mErrorCode != kCodeNone; }
    bool IsTimeOutError() const { return mErrorCode == kCodeTimeOut; }
    bool IsAppUpdate() const { return mErrorCode == kCodeAppUpdate; }
    bool IsResourceUpdate() const { return mErrorCode == kCodeResourceUpdate; }
    // -5, -4 or -3: callers test the update codes first.
    bool IsCriticalError() const {
        return mErrorCode == kCodeCritical || mErrorCode == kCodeResourceUpdate ||
               mErrorCode == kCodeAppUpdate;
    }
    bool IsCriticalRetryError() const { return mErrorCode == kCodeCriticalRetry; }
    bool IsDoAskError() const { return mErrorCode == kCodeDoAsk; }

    // Replaces the message by the text shown to the player for the code.
    void CreateErrorMessage();

    int32_t mErrorCode;
    std::string mErrorMessage;
    std::string mAskId;
};
