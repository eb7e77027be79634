#pragma once
// Meta class of the host's object model: a class name, the meta class of its base and the
// framework that defines it. Classes declare theirs with KEL_DECLARE_CLASS and define it with
// KEL_IMPLEMENT_CLASS; type tests go by class name along the base chain.

class KelMetaClass {
 public:
  KelMetaClass(const char* name, const KelMetaClass* base, const char* framework = "");
  const char* GetName() const { return _name; }
  const KelMetaClass* GetBase() const { return _base; }
  const char* GetFramework() const { return _framework; }
  // True when this class or one of its bases carries the name.
  bool IsKindOf(const char* name) const;

 private:
  const char* _name;
  const KelMetaClass* _base;
  const char* _framework;
};

#define KEL_DECLARE_CLASS(Cls)                                              \
 public:                                                                   \
  static const KelMetaClass& MetaObject();                                 \
  const KelMetaClass* GetMetaObject() const override { return &MetaObject(); }

#define KEL_IMPLEMENT_CLASS(Cls, Base)                                      \
  const KelMetaClass& Cls::MetaObject() {                                  \
    static const KelMetaClass meta(#Cls, &Base::MetaObject());             \
    return meta;                                                           \
  }
