#pragma once

// The constants of the old data-access object model, with their old values,
// so that code written against that model keeps its numbers.
namespace ado {

enum CursorTypeEnum { adOpenUnspecified = -1, adOpenForwardOnly = 0, adOpenKeyset = 1,
                      adOpenDynamic = 2, adOpenStatic = 3 };

enum LockTypeEnum { adLockUnspecified = -1, adLockReadOnly = 1, adLockPessimistic = 2,
                    adLockOptimistic = 3, adLockBatchOptimistic = 4 };

enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };

enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };

enum CommandTypeEnum { adCmdUnspecified = -1, adCmdText = 1, adCmdTable = 2 };

enum SearchDirectionEnum { adSearchBackward = -1, adSearchForward = 1 };

enum FilterGroupEnum { adFilterNone = 0 };

enum AffectEnum { adAffectCurrent = 1, adAffectGroup = 2, adAffectAll = 3 };

enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

enum PositionEnum { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

enum DataTypeEnum {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adUnsignedTinyInt = 17,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205,
};

enum FieldAttributeEnum {
    adFldUpdatable = 0x4,
    adFldFixed = 0x10,
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80,       // the field can be read and written in chunks
};

// Error numbers of the object model beyond the common ones of vb::ErrNo.
namespace AdoErr {
constexpr long InvalidArgument = 3001;          // out of range or conflicting arguments
constexpr long NotSupported = 3251;             // e.g. updating a read-only recordset
constexpr long ObjectOpen = 3705;               // opening an object that is already open
constexpr long NoChunkSupport = 1001;           // GetChunk/AppendChunk on a short field
constexpr long NoTransaction = -2147168242;     // commit or rollback with no transaction
constexpr long RowNotFound = -2147217864;       // the row to update or delete is gone
constexpr long MissingParameter = -2147217904;  // an unknown name in the SQL text
}

} // namespace ado
