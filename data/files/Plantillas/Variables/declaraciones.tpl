DECLARE
  v_numero  NUMBER(10) := 0;
  v_texto   VARCHAR2(100);
  v_fecha   DATE := SYSDATE;
BEGIN
  NULL;
END;
/
