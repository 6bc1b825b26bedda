v_valor tabla.columna%TYPE;
