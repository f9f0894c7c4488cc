typedef   signed char       int8;
typedef unsigned char      uint8;
typedef   signed short      int16;
typedef unsigned short     uint16;
typedef   signed int        int32;
typedef unsigned int       uint32;
typedef   signed long long  int64;
typedef unsigned long long uint64;
typedef struct { char *data; int64 len; int64 size; } ZQSTRING;
typedef int8 boolean;
struct $10zq_Object$ {
	void* VPTR$;
};
#define __ZQ_STATIC_ASSERT( expr ) extern int __$zq_structsizecheck[(expr) ? 1 : -1]
__ZQ_STATIC_ASSERT( sizeof( struct $10zq_Object$ ) == 8 );
void _ZN10zq_Object$C1Ev( struct $10zq_Object$* );
struct $1D {
	int64 Y;
};
__ZQ_STATIC_ASSERT( sizeof( struct $1D ) == 8 );
void _ZN1DC1Ev( struct $1D* );
struct $5SHAPE {
	struct $10zq_Object$ BASE$;
	int64 X;
};
__ZQ_STATIC_ASSERT( sizeof( struct $5SHAPE ) == 16 );
void _ZN5SHAPE1VEv( struct $5SHAPE* );
struct $1T {
	struct $5SHAPE BASE$;
	int64 N;
};
__ZQ_STATIC_ASSERT( sizeof( struct $1T ) == 24 );
void _ZN1T1VEv( struct $1T* ) __attribute__(( constructor ));
void _ZN1T2STEv( void ) __attribute__(( constructor( 100 ) ));
struct $8zq_RTTI$;
struct $8zq_RTTI$ {
	void* STDLIBVTABLE;
	uint8* ID;
	struct $8zq_RTTI$* RTTIBASE;
};
__ZQ_STATIC_ASSERT( sizeof( struct $8zq_RTTI$ ) == 24 );
extern struct $8zq_RTTI$ __zq_ZTS6Object;
static struct $8zq_RTTI$ _ZTSN5SHAPEE = { (void*)0ull, (uint8*)"5SHAPE", &__zq_ZTS6Object };
static void* _ZTVN5SHAPEE[4] = { (void*)0ull, (void*)&_ZTSN5SHAPEE, (void*)&_ZN5SHAPE1VEv, (void*)0ull };
static struct $8zq_RTTI$ _ZTSN1TE = { (void*)0ull, (uint8*)"1T", &_ZTSN5SHAPEE };
static void* _ZTVN1TE[4] = { (void*)0ull, (void*)&_ZTSN1TE, (void*)&_ZN1T1VEv, (void*)0ull };
