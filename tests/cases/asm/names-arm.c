typedef   signed char       int8;
typedef unsigned char      uint8;
typedef   signed short      int16;
typedef unsigned short     uint16;
typedef   signed int        int32;
typedef unsigned int       uint32;
typedef   signed long long  int64;
typedef unsigned long long uint64;
typedef struct { char *data; int32 len; int32 size; } ZQSTRING;
typedef int8 boolean;
static void zq_ctor__nameszarm( void ) __attribute__(( constructor ));
static int32 EAX$;
static int32 MYSYM$;

void RAX( void )
{
	label$2:;
	label$3:;
}

__attribute__(( constructor )) static void zq_ctor__nameszarm( void )
{
	label$0:;
	label$1:;
}
